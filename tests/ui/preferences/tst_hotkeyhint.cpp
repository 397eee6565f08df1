// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeFileManagerActions.h"
#include "FakeStartAtLogin.h"
#include "StoreFixture.h"
#include "core/desktop/HotKeyStatus.h"
#include "core/text/Localized.h"
#include "ui/preferences/GeneralPreferencesPage.h"
#include "ui/preferences/HotKeyHint.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A hot key whose fate the test decides.
class FakeHotKeyStatus : public HotKeyStatus {
public:
    Backend backend() const override { return m_backend; }
    State state() const override { return m_state; }

    void set(Backend backend, State state)
    {
        m_backend = backend;
        m_state = state;
        emit changed();
    }

private:
    Backend m_backend = Backend::Portal;
    State m_state = State::Pending;
};

} // namespace

Q_DECLARE_METATYPE(HotKeyStatus::Backend)
Q_DECLARE_METATYPE(HotKeyStatus::State)

// The General tab's hint for desktops where no service can take the hot key.
class TestHotKeyHint : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> f;
    std::unique_ptr<FakeStartAtLogin> startAtLogin;
    std::unique_ptr<FakeFileManagerActions> actions;
    std::unique_ptr<FakeHotKeyStatus> status;
    std::unique_ptr<GeneralPreferencesPage> page;

private slots:
    void init()
    {
        Localized::setLanguageOverride(false);
        f = std::make_unique<StoreFixture>();
        f->makeStore();
        startAtLogin = std::make_unique<FakeStartAtLogin>();
        actions = std::make_unique<FakeFileManagerActions>();
        status = std::make_unique<FakeHotKeyStatus>();
        page = std::make_unique<GeneralPreferencesPage>(
            *f->store, PreferencesServices{*startAtLogin, *actions, status.get()});
        page->show();
    }
    void cleanup()
    {
        page.reset();
        status.reset();
        actions.reset();
        startAtLogin.reset();
        f.reset();
        Localized::setLanguageOverride(std::nullopt);
    }

    void showsOnlyWhereNoServiceTakesTheKey_data()
    {
        QTest::addColumn<HotKeyStatus::Backend>("backend");
        QTest::addColumn<HotKeyStatus::State>("state");
        QTest::addColumn<bool>("shown");
        using Backend = HotKeyStatus::Backend;
        using State = HotKeyStatus::State;
        QTest::newRow("Plasma's service took it")
            << Backend::KdeGlobalShortcuts << State::Taken << false;
        QTest::newRow("the portal is still asking the user")
            << Backend::Portal << State::Pending << false;
        QTest::newRow("GNOME 43's portal has no global shortcuts")
            << Backend::Portal << State::Unavailable << true;
        QTest::newRow("another program holds the X11 key")
            << Backend::X11Grab << State::Unavailable << true;
        QTest::newRow("no service in the session") << Backend::None << State::Unavailable << true;
    }
    void showsOnlyWhereNoServiceTakesTheKey()
    {
        QFETCH(HotKeyStatus::Backend, backend);
        QFETCH(HotKeyStatus::State, state);
        QFETCH(bool, shown);
        HotKeyHint* hint = page->hotKeyHint();
        QVERIFY(!hint->isVisible());
        // The answer comes while the preferences are open.
        status->set(backend, state);
        QCOMPARE(hint->isVisible(), shown);
        if (shown) {
            QVERIFY(hint->message()->text().contains(u"custom shortcut"_s));
            QVERIFY(hint->commandField()->text().endsWith(u" --add-selection"_s));
        }
    }

    void withoutAStatusTheHintStaysHidden()
    {
        GeneralPreferencesPage bare(*f->store, PreferencesServices{*startAtLogin, *actions});
        bare.show();
        bare.refresh();
        QVERIFY(!bare.hotKeyHint()->isVisible());
    }

    void copyPutsTheCommandOnTheClipboard()
    {
        status->set(HotKeyStatus::Backend::Portal, HotKeyStatus::State::Unavailable);
        QGuiApplication::clipboard()->clear();
        page->hotKeyHint()->copyButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), page->hotKeyHint()->commandField()->text());
        QCOMPARE(page->hotKeyHint()->commandField()->text(), HotKeyHint::commandForThisProgram());
    }

    void commandNamesThisProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("expected");
        // Paths under a temporary folder; "@" stands for it.
        QTest::newRow("found on the search path")
            << u"@/bin/ephemora"_s << u"@/bin/ephemora"_s << u"ephemora --add-selection"_s;
        QTest::newRow("found through a link")
            << u"@/bin/ephemora"_s << u"@/link/ephemora"_s << u"ephemora --add-selection"_s;
        QTest::newRow("not on the search path")
            << u"@/bin/ephemora"_s << QString() << u"@/bin/ephemora --add-selection"_s;
        // A command by name would start the other one.
        QTest::newRow("another ephemora comes first on the path")
            << u"@/bin/ephemora"_s << u"@/other/ephemora"_s << u"@/bin/ephemora --add-selection"_s;
        QTest::newRow("quoted for the shell") << u"@/my apps/it's/ephemora"_s << QString()
                                              << u"'@/my apps/it'\\''s/ephemora' --add-selection"_s;
    }
    void commandNamesThisProgram()
    {
        QFETCH(QString, program);
        QFETCH(QString, found);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto place = [&](QString path) { return path.replace(u'@', dir.path()); };
        for (const QString& file :
             {u"/bin/ephemora"_s, u"/other/ephemora"_s, u"/my apps/it's/ephemora"_s}) {
            const QString path = dir.filePath(file.mid(1));
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile made(path);
            QVERIFY(made.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir().mkpath(place(u"@/link"_s)));
        QVERIFY(QFile::link(place(u"@/bin/ephemora"_s), place(u"@/link/ephemora"_s)));
        QCOMPARE(HotKeyHint::command(place(program), found.isEmpty() ? QString() : place(found)),
                 place(expected));
    }
};

QTEST_MAIN(TestHotKeyHint)
#include "tst_hotkeyhint.moc"
