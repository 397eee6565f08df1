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
    Refusal refusal() const override { return m_refusal; }

    void set(Backend backend, State state, Refusal refusal = Refusal::None)
    {
        m_backend = backend;
        m_state = state;
        m_refusal = refusal;
        emit changed();
    }

private:
    Backend m_backend = Backend::Portal;
    State m_state = State::Pending;
    Refusal m_refusal = Refusal::None;
};

} // namespace

Q_DECLARE_METATYPE(HotKeyStatus::Backend)
Q_DECLARE_METATYPE(HotKeyStatus::State)
Q_DECLARE_METATYPE(HotKeyStatus::Refusal)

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

    void saysWhatTheDesktopAnswered_data()
    {
        QTest::addColumn<HotKeyStatus::Refusal>("refusal");
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("opening");
        using Refusal = HotKeyStatus::Refusal;
        QTest::newRow("no service, en")
            << Refusal::None << false << u"No service of this desktop can take"_s;
        QTest::newRow("declined, en") << Refusal::UserDeclined << false
                                      << u"You declined the hot key Super+Shift+Y when the desktop "
                                         u"asked."_s;
        QTest::newRow("declined, it")
            << Refusal::UserDeclined << true
            << u"Hai rifiutato il tasto rapido Super+Maiusc+Y quando il desktop te l'ha chiesto."_s;
        QTest::newRow("refused, en")
            << Refusal::ServiceRefused << false
            << u"The desktop refused the hot key Super+Shift+Y, or its dialog was cancelled."_s;
        QTest::newRow("refused, it")
            << Refusal::ServiceRefused << true
            << u"Il desktop ha rifiutato il tasto rapido Super+Maiusc+Y, o la sua finestra di "
               u"conferma \u00e8 stata annullata."_s;
        QTest::newRow("not confirmed, en")
            << Refusal::NotConfirmed << false
            << u"The desktop did not confirm the hot key Super+Shift+Y."_s;
        QTest::newRow("not confirmed, it")
            << Refusal::NotConfirmed << true
            << u"Il desktop non ha confermato il tasto rapido Super+Maiusc+Y."_s;
    }
    void saysWhatTheDesktopAnswered()
    {
        QFETCH(HotKeyStatus::Refusal, refusal);
        QFETCH(bool, italian);
        QFETCH(QString, opening);
        Localized::setLanguageOverride(italian);
        status->set(HotKeyStatus::Backend::Portal, HotKeyStatus::State::Unavailable, refusal);
        HotKeyHint* hint = page->hotKeyHint();
        QVERIFY(hint->isVisible());
        QVERIFY2(hint->message()->text().startsWith(opening), qPrintable(hint->message()->text()));
        // Every one of them gives the way round it.
        QVERIFY(hint->message()->text().contains(italian ? u"scorciatoia personalizzata"_s
                                                         : u"custom shortcut"_s));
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
