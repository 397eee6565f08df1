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
using FileManager = FileManagerActionsService::FileManager;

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
        QTest::newRow("already present") << Outcome::AlreadyPresent << u"Already there: Caja."_s
                                         << u"Gi\u00e0 presente: Caja."_s;
        QTest::newRow("user's file kept")
            << Outcome::KeptUsersFile
            << u"Caja: a file of yours has that name; it was left as it is."_s
            << u"Caja: un tuo file ha gi\u00e0 quel nome; \u00e8 stato lasciato com'\u00e8."_s;
        QTest::newRow("cannot merge")
            << Outcome::CannotMerge
            << u"Caja: your custom actions file could not be read safely, so nothing was written."_s
            << u"Caja: il file delle tue azioni personalizzate non si pu\u00f2 leggere in modo "
               u"sicuro, quindi non \u00e8 stato scritto nulla."_s;
        QTest::newRow("missing template")
            << Outcome::MissingTemplate
            << u"Caja: the actions are not installed with this copy of Ephemora."_s
            << u"Caja: le azioni non sono installate con questa copia di Ephemora."_s;
        QTest::newRow("failed") << Outcome::Failed << u"Caja: could not be written."_s
                                << u"Caja: impossibile scrivere."_s;
    }

    void addToFileManagerSaysWhatItDid()
    {
        QFETCH(Outcome, outcome);
        QFETCH(QString, english);
        QFETCH(QString, italian);
        // One file manager's outcome differs from the others'; the Thunar note follows.
        actions->outcomes[FileManager::Caja] = outcome;

        page->fileManagerButton()->click();
        QCOMPARE(actions->installs,
                 QList<FileManager>(FileManagerActionsService::allFileManagers.begin(),
                                    FileManagerActionsService::allFileManagers.end()));
        QCOMPARE(page->fileManagerStatus(),
                 u"Added to Nautilus, Nemo, Thunar, Dolphin, PCManFM.\n"_s + english +
                     u"\nQuit Thunar (thunar -q) and open it again to see its action."_s);

        LanguageScope inItalian(true);
        page->refresh();
        QCOMPARE(page->fileManagerStatus(),
                 u"Aggiunta a Nautilus, Nemo, Thunar, Dolphin, PCManFM.\n"_s + italian +
                     u"\nChiudi Thunar (thunar -q) e riaprilo per vedere l'azione."_s);
    }

    void addToFileManagerGroupsTheOutcomes()
    {
        // The note about restarting Thunar belongs to a new action only.
        actions->outcomes = {{FileManager::Thunar, Outcome::AlreadyPresent},
                             {FileManager::Nemo, Outcome::AlreadyPresent},
                             {FileManager::Nautilus, Outcome::Failed},
                             {FileManager::LibFm, Outcome::Failed}};
        QVERIFY(page->fileManagerStatus().isEmpty());
        page->fileManagerButton()->click();
        QCOMPARE(page->fileManagerStatus(),
                 u"Added to Caja, Dolphin.\nAlready there: Nemo, Thunar.\n"
                 u"Nautilus, PCManFM: could not be written."_s);
        // A second press tells only its own outcomes.
        actions->outcomes.clear();
        page->fileManagerButton()->click();
        QCOMPARE(page->fileManagerStatus(),
                 u"Added to Nautilus, Nemo, Caja, Thunar, Dolphin, PCManFM.\n"
                 u"Quit Thunar (thunar -q) and open it again to see its action."_s);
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
