// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeFileManagerActions.h"
#include "FakeStartAtLogin.h"
#include "LanguageScope.h"
#include "StoreFixture.h"
#include "ui/preferences/AutoCleanFolderRow.h"
#include "ui/preferences/AutoCleanFoldersEditor.h"
#include "ui/preferences/FileTypeRuleRow.h"
#include "ui/preferences/FileTypeRulesEditor.h"
#include "ui/preferences/GeneralPreferencesPage.h"
#include "ui/preferences/PreferencesView.h"
#include "ui/style/UiStyle.h"
#include "ui/style/WidgetThemeApplier.h"
#include "ui/widgets/DurationEditor.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/FormSection.h"
#include "ui/widgets/ToggleSwitch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOption>
#include <QTabWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Part = DurationEditor::Part;

Q_DECLARE_METATYPE(EphemoraTheme)

class TestPreferencesView : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> f;
    FakeStartAtLogin startAtLogin;
    FakeFileManagerActions fileManagerActions;
    std::unique_ptr<PreferencesView> view;

    const EphemoraSettings& settings() const { return f->store->settings(); }
    GeneralPreferencesPage* general() const { return view->generalPage(); }

private slots:
    void init()
    {
        Localized::setLanguageOverride(false);
        f = std::make_unique<StoreFixture>();
        f->makeStore();
        f->changeSettings([](EphemoraSettings& s) {
            s.fileTypeRules.clear();
            s.autoCleanFolders.clear();
        });
        view = std::make_unique<PreferencesView>(
            *f->store, PreferencesServices{startAtLogin, fileManagerActions});
    }
    void cleanup()
    {
        view.reset();
        f.reset();
        Localized::setLanguageOverride(std::nullopt);
    }

    void writesGoThroughTheSanitizer()
    {
        emit general()->defaultExpiryEditor()->totalMinutesEdited(0);
        QCOMPARE(settings().defaultExpirationMinutes, 1);
        QCOMPARE(general()->defaultExpiryEditor()->totalMinutes(), 1);
        emit general()->defaultExpiryEditor()->totalMinutesEdited(900000);
        QCOMPARE(settings().defaultExpirationMinutes, 525600);
        QVERIFY(f->settingsStore->hasPendingSave());
    }

    void defaultExpiryStaysWithinItsLimits()
    {
        f->changeSettings([](EphemoraSettings& s) { s.defaultExpirationMinutes = 1; });
        general()->defaultExpiryEditor()->step(Part::Minutes, -1);
        QCOMPARE(settings().defaultExpirationMinutes, 1);
        general()->defaultExpiryEditor()->step(Part::Hours, 2);
        QCOMPARE(settings().defaultExpirationMinutes, 121);
        QCOMPARE(general()->defaultExpiryText(), u"Default expiry: 2h 1min"_s);
    }

    void leadTimeIsShownAsStored()
    {
        // The editor offers a week, the sanitizer keeps an hour at most.
        general()->notifyBeforeEditor()->step(Part::Hours, 2);
        QCOMPARE(settings().notifyBeforeMinutes, 60);
        QCOMPARE(general()->notifyBeforeText(), u"1h"_s);
        QCOMPARE(general()->notifyBeforeEditor()->valueText(Part::Hours), u"1 h"_s);
        QCOMPARE(general()->notifyBeforeEditor()->valueText(Part::Minutes), u"0 min"_s);
    }

    void togglesWriteTheirOwnField_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("pauseAllCountdowns") << 0;
        QTest::newRow("keepPanelOpen") << 1;
        QTest::newRow("enableExpiryNotifications") << 2;
    }
    void togglesWriteTheirOwnField()
    {
        QFETCH(int, which);
        const std::array<ToggleRow*, 3> rows{
            general()->pauseAllRow(), general()->keepPanelOpenRow(), general()->notificationsRow()};
        const std::array<bool EphemoraSettings::*, 3> fields{
            &EphemoraSettings::pauseAllCountdowns, &EphemoraSettings::keepPanelOpen,
            &EphemoraSettings::enableExpiryNotifications};
        const auto index = static_cast<size_t>(which);
        EphemoraSettings expected = settings();
        expected.*fields[index] = !(expected.*fields[index]);
        rows[index]->toggle()->click();
        QCOMPARE(settings(), expected);
        QCOMPARE(rows[index]->toggle()->isChecked(), expected.*fields[index]);
        QVERIFY(f->settingsStore->hasPendingSave());
    }

    // One choice for what happens when time is up, kept in the two stored settings; the
    // retention counts only for the Recovery folder, and the note says what the choice does.
    void whenTimeIsUpIsOneChoice_data()
    {
        using Fate = GeneralPreferencesPage::Fate;
        QTest::addColumn<int>("fate");
        QTest::addColumn<bool>("useRecoveryWindow");
        QTest::addColumn<bool>("useTrash");
        QTest::addColumn<QString>("note");
        QTest::newRow("Trash") << int(Fate::Trash) << false << true
                               << u"Items whose time is up are moved to the desktop's Trash; "
                                  "restore them from there with your file manager."_s;
        QTest::newRow("for good") << int(Fate::Delete) << false << false
                                  << u"Items whose time is up are deleted for good at once: "
                                     "nothing can bring them back."_s;
        QTest::newRow("Recovery") << int(Fate::Recovery) << true << false
                                  << u"Items whose time is up are moved to Ephemora's Recovery "
                                     "folder, where the panel can restore them; after the time "
                                     "set here they are deleted for good."_s;
    }
    void whenTimeIsUpIsOneChoice()
    {
        using Fate = GeneralPreferencesPage::Fate;
        QFETCH(int, fate);
        QFETCH(bool, useRecoveryWindow);
        QFETCH(bool, useTrash);
        QFETCH(QString, note);
        // Recovery first: the Trash setting left on beside it counts for nothing.
        f->changeSettings([fate](EphemoraSettings& s) {
            s.useRecoveryWindow = Fate(fate) != Fate::Recovery;
            s.useTrash = Fate(fate) == Fate::Delete;
        });
        QVERIFY(!general()->fateChoice(Fate(fate))->isChecked());
        general()->fateChoice(Fate(fate))->click();
        QCOMPARE(settings().useRecoveryWindow, useRecoveryWindow);
        if (Fate(fate) != Fate::Recovery) {
            QCOMPARE(settings().useTrash, useTrash);
        }
        QCOMPARE(Disposer::modeFor(settings()), Fate(fate));
        QVERIFY(general()->fateChoice(Fate(fate))->isChecked());
        QCOMPARE(general()->retentionField()->isEnabled(), Fate(fate) == Fate::Recovery);
        QCOMPARE(general()->fateNote(), note);
        QVERIFY(f->settingsStore->hasPendingSave());
    }

    void whenTimeIsUpInItalian()
    {
        using Fate = GeneralPreferencesPage::Fate;
        LanguageScope language(true);
        view->refresh();
        QCOMPARE(general()->fateChoice(Fate::Recovery)->text(),
                 u"Sposta nella cartella Recupero"_s);
        QCOMPARE(general()->fateChoice(Fate::Trash)->text(), u"Sposta nel Cestino"_s);
        QCOMPARE(general()->fateChoice(Fate::Delete)->text(), u"Elimina definitivamente"_s);
    }

    void retentionStopsAtItsEnds_data()
    {
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<int>("delta");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("label");
        QTest::newRow("top") << qint64(168) << 1 << qint64(168) << false
                             << u"Recovery retention: 168 h"_s;
        QTest::newRow("bottom") << qint64(1) << -1 << qint64(1) << false
                                << u"Recovery retention: 1 h"_s;
        QTest::newRow("up") << qint64(71) << 1 << qint64(72) << true
                            << u"Conservazione recupero: 72 h"_s;
    }
    void retentionStopsAtItsEnds()
    {
        QFETCH(qint64, hours);
        QFETCH(int, delta);
        QFETCH(qint64, stored);
        QFETCH(bool, italian);
        QFETCH(QString, label);
        LanguageScope language(italian);
        f->changeSettings([hours](EphemoraSettings& s) { s.recoveryRetentionHours = hours; });
        general()->retentionField()->stepBy(delta);
        QCOMPARE(settings().recoveryRetentionHours, stored);
        QCOMPARE(general()->retentionText(), label);
    }

    void themePicker()
    {
        QComboBox* picker = general()->themePicker();
        QCOMPARE(picker->itemText(0), u"System"_s);
        f->theme.applied.clear();
        view->show();
        QCOMPARE(f->theme.applied.size(), 1);
        picker->setCurrentIndex(1);
        emit picker->activated(1);
        QCOMPARE(settings().theme, EphemoraTheme::Dark);
        QCOMPARE(f->theme.applied.last(), EphemoraTheme::Dark);
        {
            LanguageScope language(true);
            view->refresh();
            QCOMPARE((QStringList{picker->itemText(0), picker->itemText(1), picker->itemText(2)}),
                     (QStringList{u"Sistema"_s, u"Scuro"_s, u"Chiaro"_s}));
            QCOMPARE(view->tabs()->tabText(0), u"Generale"_s);
        }
    }

    void showsReplacementsMadeElsewhere()
    {
        f->changeSettings([](EphemoraSettings& s) {
            s.useRecoveryWindow = false;
            s.useTrash = false;
            s.defaultExpirationMinutes = 90;
            s.theme = EphemoraTheme::Light;
        });
        QVERIFY(general()->fateChoice(GeneralPreferencesPage::Fate::Delete)->isChecked());
        QCOMPARE(general()->defaultExpiryEditor()->totalMinutes(), 90);
        QCOMPARE(general()->themePicker()->currentIndex(), 2);
    }

    // The rules' and the folders' tabs each say in a line what they are for, in either language.
    void rulesAndFoldersTabsSayWhatTheyDo_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("folders");
        QTest::newRow("english")
            << false
            << u"Files with one of these extensions get its lifespan instead of the default expiry."_s
            << u"New files in these folders are put on a countdown by themselves."_s;
        QTest::newRow("italian")
            << true
            << u"I file con una di queste estensioni ricevono la sua durata invece della scadenza predefinita."_s
            << u"I nuovi file in queste cartelle entrano da soli in un conto alla rovescia."_s;
    }
    void rulesAndFoldersTabsSayWhatTheyDo()
    {
        QFETCH(bool, italian);
        QFETCH(QString, rules);
        QFETCH(QString, folders);
        Localized::setLanguageOverride(italian);
        view->refresh();
        QCOMPARE(view->fileTypeRulesPage()->description()->text(), rules);
        QCOMPARE(view->foldersPage()->description()->text(), folders);
    }

    void ruleRowsAreAddedAndTitled()
    {
        FileTypeRulesEditor* rules = view->fileTypeRulesPage();
        QVERIFY(rules->rows().isEmpty());
        rules->addButton()->click();
        QCOMPARE(settings().fileTypeRules.size(), 1);
        QCOMPARE(rules->rows().size(), 1);
        FileTypeRuleRow* row = rules->rows().at(0);
        QCOMPARE(row->enabledRow()->label()->text(), u"New rule"_s);

        // Typed as it stands, and the title follows each keystroke.
        QTest::keyClicks(row->extensionsField(), u" .PDF, .Png,"_s);
        QCOMPARE(settings().fileTypeRules.at(0).extensionsCSV, u" .PDF, .Png,"_s);
        QCOMPARE(rules->rows().at(0), row);
        QCOMPARE(row->enabledRow()->label()->text(), u" .PDF, .Png,"_s);
    }

    void ruleLifespanIsClamped()
    {
        view->fileTypeRulesPage()->addButton()->click();
        FileTypeRuleRow* row = view->fileTypeRulesPage()->rows().at(0);
        emit row->lifespanEditor()->totalMinutesEdited(0);
        QCOMPARE(settings().fileTypeRules.at(0).lifespanMinutes, 1);
        emit row->lifespanEditor()->totalMinutesEdited(600000);
        QCOMPARE(settings().fileTypeRules.at(0).lifespanMinutes, 525600);
        QCOMPARE(row->lifespanText(), u"365d"_s);
    }

    void aWriteToARemovedRuleIsDropped()
    {
        FileTypeRulesEditor* rules = view->fileTypeRulesPage();
        rules->addButton()->click();
        FileTypeRuleRow* row = rules->rows().at(0);
        const EphemoraFileTypeRule built = settings().fileTypeRules.at(0);
        // The rule leaves behind the row's back (the row is only deleted later).
        f->changeSettings([](EphemoraSettings& s) { s.fileTypeRules.clear(); });
        QSignalSpy published(f->settingsStore.get(), &SettingsStore::settingsChanged);
        emit row->lifespanEditor()->totalMinutesEdited(30);
        row->enabledRow()->toggle()->click();
        QCOMPARE(published.size(), 0);
        QVERIFY(settings().fileTypeRules.isEmpty());
        // A row that is going away still shows what it was built with.
        row->refresh();
        QCOMPARE(row->lifespanEditor()->totalMinutes(), built.lifespanMinutes);
    }

    void removeTakesOnlyThatRule()
    {
        FileTypeRulesEditor* rules = view->fileTypeRulesPage();
        rules->addButton()->click();
        rules->addButton()->click();
        f->changeSettings([](EphemoraSettings& s) {
            for (EphemoraFileTypeRule& rule : s.fileTypeRules) {
                rule.extensionsCSV = u".txt"_s;
            }
        });
        const QUuid second = settings().fileTypeRules.at(1).id;
        rules->rows().at(0)->removeButton()->click();
        QCOMPARE(settings().fileTypeRules.size(), 1);
        QCOMPARE(settings().fileTypeRules.at(0).id, second);
        QCOMPARE(rules->rows().size(), 1);
        QCOMPARE(rules->rows().at(0)->ruleId(), second);
    }

    void chosenFolderIsAddedOnce()
    {
        AutoCleanFoldersEditor* folders = view->foldersPage();
        folders->addChosenFolders({});
        QVERIFY(settings().autoCleanFolders.isEmpty());
        folders->addChosenFolders({f->makeFolder(u"one"_s), f->makeFolder(u"two"_s)});
        QCOMPARE(settings().autoCleanFolders.size(), 1);
        QCOMPARE(settings().autoCleanFolders.at(0).folderPath, f->work(u"one"_s));
        QCOMPARE(folders->rows().size(), 1);
        QCOMPARE(folders->rows().at(0)->enabledRow()->label()->text(), f->work(u"one"_s));
    }

    void ownDataFolderIsRefusedAndSaysWhy()
    {
        AutoCleanFoldersEditor* folders = view->foldersPage();
        QVERIFY(folders->refusal()->isHidden());
        folders->addChosenFolders({f->dataFolder()});
        QVERIFY(settings().autoCleanFolders.isEmpty());
        QVERIFY(!folders->refusal()->isHidden());
        QCOMPARE(folders->refusal()->text(), Localized::ownDataRefused());
        // A refusal elsewhere (a drop on the panel) is not this editor's to show.
        folders->addChosenFolders({f->makeFolder(u"fine"_s)});
        QVERIFY(folders->refusal()->isHidden());
        f->store->admission().addFiles({f->dataFolder()});
        QVERIFY(folders->refusal()->isHidden());
    }

    void folderTogglesTouchOnlyTheirFolder()
    {
        AutoCleanFoldersEditor* folders = view->foldersPage();
        folders->addChosenFolders({f->makeFolder(u"one"_s)});
        folders->addChosenFolders({f->makeFolder(u"two"_s)});
        const EphemoraAutoCleanFolderRule first = settings().autoCleanFolders.at(0);
        EphemoraAutoCleanFolderRule second = settings().autoCleanFolders.at(1);
        folders->rows().at(1)->includeExistingRow()->toggle()->click();
        folders->rows().at(1)->applyRulesRow()->toggle()->click();
        second.includeExistingFiles = !second.includeExistingFiles;
        second.applyFileTypeRules = !second.applyFileTypeRules;
        QCOMPARE(settings().autoCleanFolders.at(0), first);
        QCOMPARE(settings().autoCleanFolders.at(1), second);

        folders->rows().at(0)->removeButton()->click();
        QCOMPARE(settings().autoCleanFolders.size(), 1);
        QCOMPARE(settings().autoCleanFolders.at(0).id, second.id);
    }

    // The row never offers a lifespan that a new file there will not get.
    void folderLifespanShowsWhatANewFileGets()
    {
        f->changeSettings([](EphemoraSettings& s) { s.defaultExpirationMinutes = 120; });
        AutoCleanFoldersEditor* folders = view->foldersPage();
        folders->addChosenFolders({f->makeFolder(u"inbox"_s)});
        AutoCleanFolderRow* row = folders->rows().at(0);
        QVERIFY(settings().autoCleanFolders.at(0).applyFileTypeRules);
        QCOMPARE(row->lifespanText(),
                 u"New files here: their file type rule, else 2h (the default expiry)"_s);
        QVERIFY(row->lifespanEditor()->isHidden());
        f->changeSettings([](EphemoraSettings& s) { s.defaultExpirationMinutes = 90; });
        QCOMPARE(row->lifespanText(),
                 u"New files here: their file type rule, else 1h 30min (the default expiry)"_s);

        row->applyRulesRow()->toggle()->click();
        QCOMPARE(row->lifespanText(), u"New files here: 7d"_s);
        QVERIFY(!row->lifespanEditor()->isHidden());
        {
            LanguageScope language(true);
            view->refresh();
            QCOMPARE(row->lifespanText(), u"Nuovi file qui: 7g"_s);
        }
    }

    void folderWithoutPath()
    {
        LanguageScope language(true);
        f->changeSettings([this](EphemoraSettings& s) {
            s.autoCleanFolders = {EphemoraAutoCleanFolderRule::newRule({}, f->clock.now())};
        });
        QCOMPARE(view->foldersPage()->rows().at(0)->enabledRow()->label()->text(),
                 u"Cartella non impostata"_s);
    }

    // The "When time is up" choices are seen on both themes: each radio button's ring stands
    // out from the section behind it by 3:1, as any control's outline must.
    void radioRingsStandOut_data()
    {
        QTest::addColumn<EphemoraTheme>("theme");
        QTest::newRow("light") << EphemoraTheme::Light;
        QTest::newRow("dark") << EphemoraTheme::Dark;
    }
    void radioRingsStandOut()
    {
        using Fate = GeneralPreferencesPage::Fate;
        QFETCH(EphemoraTheme, theme);
        WidgetThemeApplier applier;
        applier.applyTheme(theme);
        const auto restore = qScopeGuard([&] { applier.applyTheme(EphemoraTheme::System); });
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        for (const Fate fate : {Fate::Recovery, Fate::Trash, Fate::Delete}) {
            QRadioButton* choice = general()->fateChoice(fate);
            for (QWidget* up = choice; up; up = up->parentWidget()) {
                if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                    scroll->ensureWidgetVisible(choice);
                }
            }
        }
        const QImage shot = view->grab().toImage();
        for (const Fate fate : {Fate::Recovery, Fate::Trash, Fate::Delete}) {
            QRadioButton* choice = general()->fateChoice(fate);
            QStyleOptionButton option;
            option.initFrom(choice);
            QRect indicator =
                choice->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, choice);
            indicator.moveTopLeft(choice->mapTo(view.get(), indicator.topLeft()));
            // The square's corner lies outside the circle: the section's own colour.
            const QColor behind = shot.pixelColor(indicator.topLeft());
            const QPointF centre = QRectF(indicator).center();
            const double radius = indicator.width() / 2.0;
            double ring = 1;
            for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
                for (int x = indicator.left(); x <= indicator.right(); ++x) {
                    const double distance = QLineF(centre, QPointF(x + 0.5, y + 0.5)).length();
                    if (distance > radius - 2.5 && distance < radius) {
                        ring = std::max(ring, UiStyle::contrast(shot.pixelColor(x, y), behind));
                    }
                }
            }
            QVERIFY2(ring >= 3.0,
                     qPrintable(u"%1:1 on %2"_s.arg(ring, 0, 'f', 2).arg(behind.name())));
        }
    }
};

QTEST_MAIN(TestPreferencesView)
#include "tst_preferencesview.moc"
