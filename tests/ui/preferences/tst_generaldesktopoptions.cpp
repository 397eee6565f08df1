// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeFileManagerActions.h"
#include "FakeStartAtLogin.h"
#include "LanguageScope.h"
#include "StoreFixture.h"
#include "ui/preferences/GeneralPreferencesPage.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/FormSection.h"
#include "ui/widgets/ToggleSwitch.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Outcome = FileManagerActionsService::Outcome;

// "Start at login" and "Add to file manager" on the General tab, on fake desktop services.
class TestGeneralDesktopOptions : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> f;
    std::unique_ptr<FakeStartAtLogin> startAtLogin;
    std::unique_ptr<FakeFileManagerActions> actions;
    std::unique_ptr<GeneralPreferencesPage> page;

private slots:
    void init()
    {
        Localized::setLanguageOverride(false);
        f = std::make_unique<StoreFixture>();
        f->makeStore();
        startAtLogin = std::make_unique<FakeStartAtLogin>();
        actions = std::make_unique<FakeFileManagerActions>();
        page = std::make_unique<GeneralPreferencesPage>(
            *f->store, PreferencesServices{*startAtLogin, *actions});
    }
    void cleanup()
    {
        page.reset();
        actions.reset();
        startAtLogin.reset();
        f.reset();
        Localized::setLanguageOverride(std::nullopt);
    }

    void startAtLoginIsTheDesktopsState()
    {
        ToggleSwitch* toggle = page->startAtLoginRow()->toggle();
        const EphemoraSettings before = f->store->settings();
        QVERIFY(!toggle->isChecked());

        toggle->click();
        QVERIFY(startAtLogin->enabled);
        QVERIFY(toggle->isChecked());
        toggle->click();
        QVERIFY(!startAtLogin->enabled);
        QVERIFY(!toggle->isChecked());
        // Not a setting: the record is left as it was.
        QCOMPARE(f->store->settings(), before);

        // A change made elsewhere shows at the next redraw.
        startAtLogin->enabled = true;
        page->refresh();
        QVERIFY(toggle->isChecked());
    }

    void startAtLoginThatCannotChangeShowsWhatIsThere()
    {
        startAtLogin->failChanges = true;
        ToggleSwitch* toggle = page->startAtLoginRow()->toggle();
        toggle->click();
        QCOMPARE(startAtLogin->changes, 1);
        QVERIFY(!toggle->isChecked());
    }

    void addToFileManagerSaysWhatItDid_data()
    {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("italian");
        QTest::newRow("written") << Outcome::Written << u"added."_s << u"aggiunto."_s;
        QTest::newRow("already present")
            << Outcome::AlreadyPresent << u"already there."_s << u"gi\u00e0 presente."_s;
        QTest::newRow("user's file kept")
            << Outcome::KeptUsersFile << u"a file of yours has that name; it was left as it is."_s
            << u"un tuo file ha gi\u00e0 quel nome; \u00e8 stato lasciato com'\u00e8."_s;
        QTest::newRow("cannot merge")
            << Outcome::CannotMerge
            << u"your custom actions file could not be read safely, so nothing was written."_s
            << u"il file delle tue azioni personalizzate non si pu\u00f2 leggere in modo sicuro, "
               u"quindi non \u00e8 stato scritto nulla."_s;
        QTest::newRow("missing template")
            << Outcome::MissingTemplate
            << u"the actions are not installed with this copy of Ephemora."_s
            << u"le azioni non sono installate con questa copia di Ephemora."_s;
        QTest::newRow("failed") << Outcome::Failed << u"could not be written."_s
                                << u"impossibile scrivere."_s;
    }

    void addToFileManagerSaysWhatItDid()
    {
        QFETCH(Outcome, outcome);
        QFETCH(QString, english);
        QFETCH(QString, italian);
        // Each line tells its own file manager's outcome.
        actions->nautilus = outcome;
        actions->thunar = Outcome::Written;

        page->fileManagerButton()->click();
        QCOMPARE(actions->nautilusInstalls, 1);
        QCOMPARE(actions->thunarInstalls, 1);
        const QString thunar =
            u"Thunar: added; quit Thunar (thunar -q) and open it again to see it."_s;
        QCOMPARE(page->fileManagerStatus(), u"Nautilus: "_s + english + u'\n' + thunar);

        LanguageScope inItalian(true);
        page->refresh();
        const QString thunarItalian =
            u"Thunar: aggiunto; chiudi Thunar (thunar -q) e riaprilo per vederla."_s;
        QCOMPARE(page->fileManagerStatus(), u"Nautilus: "_s + italian + u'\n' + thunarItalian);
    }

    void thunarSaysOnlyWhatItDid()
    {
        // The note about restarting Thunar belongs to a new action only.
        actions->thunar = Outcome::AlreadyPresent;
        page->fileManagerButton()->click();
        QCOMPARE(page->fileManagerStatus(), u"Nautilus: added.\nThunar: already there."_s);
    }

    void optionsAreTranslated()
    {
        LanguageScope inItalian(true);
        page->refresh();
        QCOMPARE(page->startAtLoginRow()->label()->text(), u"Avvia all'accesso"_s);
        QCOMPARE(page->fileManagerButton()->text(), u"Aggiungi al file manager"_s);
    }
};

QTEST_MAIN(TestGeneralDesktopOptions)
#include "tst_generaldesktopoptions.moc"
