// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/selection/FileManagerSelection.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A Wayland clipboard: only a client that holds the keyboard focus is shown the copied files.
struct FocusOnlyClipboard {
    QStringList copied{u"/home/u/report.pdf"_s, u"/home/u/photos"_s};
    int reads = 0;

    QStringList read()
    {
        ++reads;
        return QGuiApplication::focusWindow() ? copied : QStringList();
    }
};

// What a request's done was given, and how often it ran.
struct Outcome {
    std::optional<QStringList> paths;
    bool read = false;
    int calls = 0;

    FocusedSelectionRead::Done done()
    {
        return [this](const QStringList& given, bool wasRead) {
            paths = given;
            read = wasRead;
            ++calls;
        };
    }
};

} // namespace

class TestFocusedSelectionRead : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void readsWhenTheFocusArrives();
    void readsAtOnceWithTheFocus();
    void givesUpWithoutTheFocus();
    void aSecondPressWhileWaitingReadsOnce();

private:
    FocusedSelectionRead::Reader reader()
    {
        return [this] { return m_clipboard.read(); };
    }
    void focusPanel()
    {
        m_panel->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
    }

    FocusOnlyClipboard m_clipboard;
    std::unique_ptr<QWindow> m_panel;
};

void TestFocusedSelectionRead::init()
{
    m_clipboard = {};
    m_panel = std::make_unique<QWindow>();
    m_panel->resize(430, 560);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    // The press arrives while another program has the focus.
    QWindow other;
    other.show();
    other.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.hide();
    other.destroy();
    QTRY_VERIFY(!QGuiApplication::focusWindow());
}

void TestFocusedSelectionRead::cleanup()
{
    m_panel.reset();
}

void TestFocusedSelectionRead::readsWhenTheFocusArrives()
{
    FocusedSelectionRead read(reader());
    Outcome outcome;
    read.request(outcome.done());
    // Read now, the clipboard would look empty.
    QVERIFY(read.isWaiting());
    QCOMPARE(m_clipboard.reads, 0);
    QCOMPARE(outcome.calls, 0);

    focusPanel();
    QTRY_COMPARE(outcome.calls, 1);
    QCOMPARE(*outcome.paths, m_clipboard.copied);
    QVERIFY(outcome.read);
    QVERIFY(!read.isWaiting());

    // Later changes of focus read nothing more.
    m_panel->hide();
    m_panel->show();
    focusPanel();
    QCoreApplication::processEvents();
    QCOMPARE(m_clipboard.reads, 1);
    QCOMPARE(outcome.calls, 1);
}

void TestFocusedSelectionRead::readsAtOnceWithTheFocus()
{
    focusPanel();
    FocusedSelectionRead read(reader());
    Outcome outcome;
    read.request(outcome.done());
    QCOMPARE(outcome.calls, 1);
    QCOMPARE(*outcome.paths, m_clipboard.copied);
    QVERIFY(outcome.read);
    QVERIFY(!read.isWaiting());
}

void TestFocusedSelectionRead::givesUpWithoutTheFocus()
{
    FocusedSelectionRead read(reader(), std::chrono::milliseconds(50));
    Outcome outcome;
    read.request(outcome.done());
    QTRY_COMPARE(outcome.calls, 1);
    QCOMPARE(*outcome.paths, QStringList());
    // Told apart from an empty clipboard: the user is to hear that nothing was looked at.
    QVERIFY(!outcome.read);
    QCOMPARE(m_clipboard.reads, 0);

    // The focus coming afterwards adds nothing.
    focusPanel();
    QCoreApplication::processEvents();
    QCOMPARE(outcome.calls, 1);
    QCOMPARE(m_clipboard.reads, 0);
}

void TestFocusedSelectionRead::aSecondPressWhileWaitingReadsOnce()
{
    FocusedSelectionRead read(reader());
    Outcome first;
    Outcome second;
    read.request(first.done());
    read.request(second.done());
    focusPanel();
    QTRY_COMPARE(second.calls, 1);
    QCOMPARE(*second.paths, m_clipboard.copied);
    QCOMPARE(first.calls, 0);
    QCOMPARE(m_clipboard.reads, 1);
}

QTEST_MAIN(TestFocusedSelectionRead)
#include "tst_focusedselectionread.moc"
