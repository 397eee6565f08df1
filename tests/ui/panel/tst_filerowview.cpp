// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LanguageScope.h"
#include "StoreFixture.h"
#include "ui/panel/ConfirmationView.h"
#include "ui/panel/FileRowView.h"
#include "ui/panel/ItemTimeView.h"
#include "ui/widgets/RowIconButton.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

class TestFileRowView : public QObject {
    Q_OBJECT

    static QStringList entries(QMenu* menu)
    {
        QStringList texts;
        const QList<QAction*> actions = menu->actions();
        for (QAction* action : actions) {
            texts.append(action->isSeparator() ? u"--"_s : action->text());
        }
        return texts;
    }

    static QAction* entry(QMenu* menu, const QString& text)
    {
        const QList<QAction*> actions = menu->actions();
        for (QAction* action : actions) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }

private slots:
    void init() { Localized::setLanguageOverride(false); }
    void cleanup() { Localized::setLanguageOverride(std::nullopt); }

    void remainingText_data()
    {
        QTest::addColumn<qint64>("millisecondsLeft");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("paused");
        QTest::newRow("90 s is 2 min")
            << qint64(90'000) << false << false << u"2min left"_s << false;
        QTest::newRow("60 s is 1 min")
            << qint64(60'000) << false << false << u"1min left"_s << false;
        QTest::newRow("61 s is 2 min")
            << qint64(61'000) << false << false << u"2min left"_s << false;
        QTest::newRow("a fraction is cut")
            << qint64(60'900) << false << false << u"1min left"_s << false;
        QTest::newRow("passed") << qint64(-45'000) << false << false << u"1min left"_s << false;
        QTest::newRow("none left") << qint64(0) << false << false << u"1min left"_s << false;
        QTest::newRow("days and hours") << qint64((1440 + 150) * 60'000 - 20'000) << false << false
                                        << u"1d 2h 30min left"_s << false;
        QTest::newRow("italian") << qint64(2 * 1440 * 60'000) << false << true << u"2g rimanenti"_s
                                 << false;
        QTest::newRow("locked") << qint64(90'000) << true << false << u"locked"_s << false;
        QTest::newRow("locked and passed")
            << qint64(-90'000) << true << false << u"locked"_s << false;
        QTest::newRow("locked italian") << qint64(90'000) << true << true << u"bloccato"_s << false;
        // While paused the countdown's clock goes on: a clock time, not a count that runs down;
        // once due, the lead time it gets after the resume. %t is the clock time it is due.
        QTest::newRow("paused") << qint64(90'000) << false << false << u"paused · due %t"_s << true;
        QTest::newRow("paused, its time run out")
            << qint64(-90'000) << false << false << u"paused · resume +5min"_s << true;
        QTest::newRow("paused, due tomorrow")
            << qint64(26 * 3600'000) << false << false << u"paused · due %d"_s << true;
        QTest::newRow("paused italian")
            << qint64(90'000) << false << true << u"in pausa · %t"_s << true;
        QTest::newRow("paused italian, its time run out")
            << qint64(-90'000) << false << true << u"in pausa · ripresa +5min"_s << true;
        QTest::newRow("paused and locked")
            << qint64(90'000) << true << false << u"locked"_s << true;
    }
    void remainingText()
    {
        QFETCH(qint64, millisecondsLeft);
        QFETCH(bool, locked);
        QFETCH(bool, italian);
        QFETCH(QString, expected);
        QFETCH(bool, paused);
        LanguageScope language(italian);
        const Timestamp now = *Timestamps::fromIso("2026-03-01T10:00:00Z");
        EphemoraItem item;
        item.expiresAt = now + std::chrono::milliseconds(millisecondsLeft);
        item.locked = locked;
        const QDateTime due = Timestamps::toDateTime(item.expiresAt).toLocalTime();
        expected.replace(u"%t"_s, Localized::clockTime(due));
        expected.replace(u"%d"_s, QLocale().toString(due.date(), u"ddd"_s) + u' ' +
                                      Localized::clockTime(due));
        QCOMPARE(FileRowView::remainingText(item, now, paused), expected);
    }

    void failureText_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("expected");
        QTest::newRow("permission") << EACCES << false << u"Not removed: no permission"_s;
        QTest::newRow("read-only, italian")
            << EROFS << true << u"Non eliminato: disco di sola lettura"_s;
        QTest::newRow("a link on the path")
            << ELOOP << false << u"Not removed: a link on its path"_s;
        QTest::newRow("anything else, in the system's words")
            << EIO << true << u"Non eliminato: Input/output error"_s;
        QTest::newRow("no failure") << 0 << false << QString();
    }
    void failureText()
    {
        QFETCH(int, error);
        QFETCH(bool, italian);
        QFETCH(QString, expected);
        LanguageScope language(italian);
        FsResult failure;
        failure.error = error;
        QCOMPARE(FileRowView::failureText(failure), expected);
    }

    void rowShowsWhyItsFileStays()
    {
        StoreFixture fixture;
        EphemoraStore& store = fixture.makeStore();
        fixture.changeSettings([](EphemoraSettings& settings) {
            settings.useRecoveryWindow = false;
            settings.useTrash = true;
        });
        store.admission().addFiles({fixture.makeFile(u"kept.txt"_s)});
        FileRowView row(store);
        row.setItem(store.items().first(), store.now());
        QCOMPARE(row.failureText(), QString());

        fixture.trash.failWith(EACCES);
        store.deleteNow(store.items().first());
        QCOMPARE(store.items().size(), 1);
        row.setItem(store.items().first(), store.now());
        QCOMPARE(row.failureText(), u"Not removed: no permission"_s);
        QVERIFY(row.toolTipText().contains(u"Permission denied"_s));

        // Given a new time, it is a new countdown: the old failure goes.
        store.updateExpiration(store.items().first(), 60);
        row.setItem(store.items().first(), store.now());
        QCOMPARE(row.failureText(), QString());
    }

    void contextMenu_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QStringList>("expected");
        // Every row action is there too, so the keyboard reaches them all.
        const QStringList rowActions{u"--"_s, u"Change timer\u2026"_s, u"Lock"_s,
                                     u"Remove from list"_s, u"Delete now"_s};
        const QStringList rowActionsItalian{u"--"_s, u"Cambia scadenza\u2026"_s, u"Blocca"_s,
                                            u"Rimuovi dalla lista"_s, u"Elimina ora"_s};
        const QStringList file =
            QStringList{u"Open file"_s, u"Show in File Manager"_s, u"--"_s, u"Copy file path"_s,
                        u"Copy containing folder path"_s} +
            rowActions;
        QTest::newRow("file") << u"file"_s << false << file;
        QTest::newRow("missing path is a file") << u"missing"_s << false << file;
        QTest::newRow("folder") << u"folder"_s << false
                                << QStringList{u"Open folder"_s, u"Show in File Manager"_s, u"--"_s,
                                               u"Copy folder path"_s} +
                                       rowActions;
        QTest::newRow("file, italian")
            << u"file"_s << true
            << QStringList{u"Apri file"_s, u"Mostra nel file manager"_s, u"--"_s,
                           u"Copia percorso file"_s, u"Copia cartella del file"_s} +
                   rowActionsItalian;
        QTest::newRow("folder, italian")
            << u"folder"_s << true
            << QStringList{u"Apri cartella"_s, u"Mostra nel file manager"_s, u"--"_s,
                           u"Copia percorso cartella"_s} +
                   rowActionsItalian;
    }
    void contextMenu()
    {
        QFETCH(QString, kind);
        QFETCH(bool, italian);
        QFETCH(QStringList, expected);
        LanguageScope language(italian);
        StoreFixture f;
        EphemoraStore& store = f.makeStore();
        const QString path =
            kind == u"folder" ? f.makeFolder(u"docs"_s) : f.makeFile(u"docs/report.pdf"_s);
        store.admission().addFiles({path}, 30, false);
        if (kind == u"missing") {
            QVERIFY(QFile::remove(path));
        }
        FileRowView row(store);
        row.setItem(store.items().at(0), store.now());
        std::unique_ptr<QMenu> menu(row.createContextMenu(nullptr));
        QCOMPARE(entries(menu.get()), expected);
    }

    void contextMenuActsOnTheItem()
    {
        StoreFixture f;
        EphemoraStore& store = f.makeStore();
        const QString path = f.makeFile(u"docs/report.pdf"_s);
        store.admission().addFiles({path}, 30, false);
        FileRowView row(store);
        row.setItem(store.items().at(0), store.now());
        std::unique_ptr<QMenu> menu(row.createContextMenu(nullptr));

        entry(menu.get(), u"Copy containing folder path"_s)->trigger();
        QCOMPARE(f.desktop.clipboard, f.work(u"docs"_s));
        entry(menu.get(), u"Copy file path"_s)->trigger();
        QCOMPARE(f.desktop.clipboard, path);
        entry(menu.get(), u"Open file"_s)->trigger();
        entry(menu.get(), u"Show in File Manager"_s)->trigger();
        QCOMPARE(f.desktop.opened, QStringList{path});
        QCOMPARE(f.desktop.revealed, QStringList{path});
    }

    void contextMenuHoldsTheRowActions()
    {
        StoreFixture f;
        EphemoraStore& store = f.makeStore();
        const QString kept = f.makeFile(u"kept.txt"_s);
        const QString gone = f.makeFile(u"gone.txt"_s);
        store.admission().addFiles({kept, gone}, 30, false);
        FileRowView row(store);
        row.setItem(store.items().at(0), store.now());

        std::unique_ptr<QMenu> menu(row.createContextMenu(nullptr));
        entry(menu.get(), u"Lock"_s)->trigger();
        QVERIFY(store.items().at(0).locked);
        row.setItem(store.items().at(0), store.now());
        menu.reset(row.createContextMenu(nullptr));
        QVERIFY(entry(menu.get(), u"Unlock"_s));
        entry(menu.get(), u"Change timer\u2026"_s)->trigger();
        auto* editor = row.findChild<ItemTimeView*>();
        QVERIFY(editor);
        editor->reject();
        entry(menu.get(), u"Remove from list"_s)->trigger();
        QCOMPARE(store.items().size(), 1);
        QVERIFY(QFile::exists(kept));

        row.setItem(store.items().at(0), store.now());
        menu.reset(row.createContextMenu(nullptr));
        entry(menu.get(), u"Delete now"_s)->trigger();
        QVERIFY(store.items().isEmpty());
        QVERIFY(!QFile::exists(gone));
    }

    void screenReadersHearTheRow()
    {
        LanguageScope language(false);
        StoreFixture f;
        EphemoraStore& store = f.makeStore();
        store.admission().addFiles({f.makeFile(u"report.pdf"_s)}, 90, false);
        FileRowView row(store);
        row.setItem(store.items().at(0), store.now());

        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(&row);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), u"report.pdf"_s);
        QCOMPARE(item->text(QAccessible::Description), u"1h 30min left"_s);

        QAccessibleInterface* lock =
            QAccessible::queryAccessibleInterface(row.button(FileRowView::LockButton));
        QCOMPARE(lock->role(), QAccessible::Button);
        QCOMPARE(lock->text(QAccessible::Name), u"Lock"_s);
        QCOMPARE(lock->text(QAccessible::Description), u"report.pdf"_s);
        store.toggleLock(store.items().at(0));
        row.setItem(store.items().at(0), store.now());
        QCOMPARE(lock->text(QAccessible::Name), u"Unlock"_s);
        QCOMPARE(item->text(QAccessible::Description), u"locked"_s);
        const QStringList names{
            QAccessible::queryAccessibleInterface(row.button(FileRowView::TimerButton))
                ->text(QAccessible::Name),
            QAccessible::queryAccessibleInterface(row.button(FileRowView::RemoveButton))
                ->text(QAccessible::Name),
            QAccessible::queryAccessibleInterface(row.button(FileRowView::DeleteButton))
                ->text(QAccessible::Name)};
        QCOMPARE(names, (QStringList{u"Change timer"_s, u"Remove from list"_s, u"Delete now"_s}));
    }

    void buttonsFollowTheLock()
    {
        LanguageScope language(false);
        StoreFixture f;
        EphemoraStore& store = f.makeStore();
        store.admission().addFiles({f.makeFile(u"a.txt"_s)}, 30, false);
        FileRowView row(store);
        row.setItem(store.items().at(0), store.now());
        RowIconButton* lock = row.button(FileRowView::LockButton);
        QCOMPARE(lock->symbol(), Symbol::LockOpen);
        QCOMPARE(lock->toolTip(), u"Lock"_s);

        lock->click();
        QVERIFY(store.items().at(0).locked);
        row.setItem(store.items().at(0), store.now());
        QCOMPARE(lock->symbol(), Symbol::LockFill);
        QCOMPARE(lock->toolTip(), u"Unlock"_s);
        QCOMPARE(row.remainingText(), u"locked"_s);
    }

    // Locked so that it stays, an item is not deleted by one stray click: Delete now asks,
    // saying where it goes, and only a yes deletes.
    void deleteNowOnALockedItemAsksFirst_data()
    {
        QTest::addColumn<bool>("toTrash");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("text");
        const QString recovery = u"It is locked so that its time never runs out. Deleted now, it "
                                 "goes to the Recovery folder."_s;
        const QString trash = u"It is locked so that its time never runs out. Deleted now, it goes "
                              "to the Trash."_s;
        QTest::newRow("Recovery, yes") << false << true << recovery;
        QTest::newRow("Recovery, cancel") << false << false << recovery;
        QTest::newRow("Trash, yes") << true << true << trash;
    }
    void deleteNowOnALockedItemAsksFirst()
    {
        QFETCH(bool, toTrash);
        QFETCH(bool, confirm);
        QFETCH(QString, text);
        LanguageScope language(false);
        StoreFixture f;
        EphemoraStore& store = f.makeStore();
        f.changeSettings([toTrash](EphemoraSettings& settings) {
            settings.useRecoveryWindow = !toTrash;
            settings.useTrash = true;
        });
        const QString path = f.makeFile(u"a.txt"_s);
        store.admission().addFiles({path}, 30, false);
        store.toggleLock(store.items().at(0));
        FileRowView row(store);
        row.setItem(store.items().at(0), store.now());
        row.button(FileRowView::DeleteButton)->click();
        auto* question = row.findChild<ConfirmationView*>();
        QVERIFY(question);
        QCOMPARE(question->title(), u"Delete locked “a.txt” now?"_s);
        QCOMPARE(question->text(), text);
        QVERIFY(question->cancelButton()->isDefault());
        QCOMPARE(store.items().size(), 1);
        (confirm ? question->confirmButton() : question->cancelButton())->click();
        QCOMPARE(QFile::exists(path), !confirm);
        QCOMPARE(store.items().size(), confirm ? 0 : 1);
    }

    // Without a Recovery folder or a Trash, Delete now cannot be taken back: it asks first,
    // from the button and from the menu alike, and only a yes deletes.
    void deleteNowForGoodAsksFirst_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("button, yes") << false << true;
        QTest::newRow("button, cancel") << false << false;
        QTest::newRow("menu, yes") << true << true;
        QTest::newRow("menu, cancel") << true << false;
    }
    void deleteNowForGoodAsksFirst()
    {
        QFETCH(bool, fromMenu);
        QFETCH(bool, confirm);
        LanguageScope language(false);
        StoreFixture f;
        EphemoraStore& store = f.makeStore();
        f.changeSettings([](EphemoraSettings& settings) {
            settings.useRecoveryWindow = false;
            settings.useTrash = false;
        });
        const QString path = f.makeFile(u"report.pdf"_s);
        store.admission().addFiles({path}, 30, false);
        FileRowView row(store);
        row.setItem(store.items().at(0), store.now());
        if (fromMenu) {
            std::unique_ptr<QMenu> menu(row.createContextMenu(nullptr));
            entry(menu.get(), u"Delete now"_s)->trigger();
        } else {
            row.button(FileRowView::DeleteButton)->click();
        }
        auto* question = row.findChild<ConfirmationView*>();
        QVERIFY(question);
        QCOMPARE(question->title(), u"Delete “report.pdf” for good?"_s);
        QVERIFY(question->cancelButton()->isDefault());
        QVERIFY(QFile::exists(path));
        QCOMPARE(store.items().size(), 1);
        (confirm ? question->confirmButton() : question->cancelButton())->click();
        QCOMPARE(QFile::exists(path), !confirm);
        QCOMPARE(store.items().size(), confirm ? 0 : 1);
    }

    void deleteNowThatCanBeUndoneDoesNotAsk()
    {
        StoreFixture f;
        EphemoraStore& store = f.makeStore();
        const QString path = f.makeFile(u"report.pdf"_s);
        store.admission().addFiles({path}, 30, false);
        FileRowView row(store);
        row.setItem(store.items().at(0), store.now());
        row.button(FileRowView::DeleteButton)->click();
        QVERIFY(!row.findChild<ConfirmationView*>());
        QVERIFY(store.items().isEmpty());
        QCOMPARE(store.recovery().records().size(), 1);
    }

    void removeKeepsTheFile()
    {
        StoreFixture f;
        EphemoraStore& store = f.makeStore();
        const QString path = f.makeFile(u"a.txt"_s);
        store.admission().addFiles({path}, 30, false);
        FileRowView row(store);
        row.setItem(store.items().at(0), store.now());
        row.button(FileRowView::RemoveButton)->click();
        QVERIFY(store.items().isEmpty());
        QVERIFY(QFile::exists(path));
    }

    void doubleClickOnTheNameOpens()
    {
        StoreFixture f;
        EphemoraStore& store = f.makeStore();
        const QString path = f.makeFile(u"a.txt"_s);
        store.admission().addFiles({path}, 30, false);
        FileRowView row(store);
        row.resize(380, FileRowView::rowHeight);
        row.setItem(store.items().at(0), store.now());
        QTest::mouseDClick(&row, Qt::LeftButton, {}, row.textRect().center());
        QCOMPARE(f.desktop.opened, QStringList{path});
        // Beside the name (on the icon) nothing opens.
        QTest::mouseDClick(&row, Qt::LeftButton, {}, QPoint(20, row.height() / 2));
        QCOMPARE(f.desktop.opened.size(), 1);
    }

    // The tool tip says when time is up as a clock time, with the day or the date beyond today.
    void timeIsUpText_data()
    {
        QTest::addColumn<qint64>("minutesLeft");
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("expected");
        // %t the clock time, %w the day's name, %d the date.
        QTest::newRow("today") << qint64(30) << false << u"Time is up at %t"_s;
        QTest::newRow("in two days") << qint64(2 * 1440) << false << u"Time is up on %w at %t"_s;
        QTest::newRow("beyond the week")
            << qint64(9 * 1440) << false << u"Time is up on %d at %t"_s;
        QTest::newRow("today, italian") << qint64(30) << true << u"Il tempo scade alle %t"_s;
        QTest::newRow("in two days, italian")
            << qint64(2 * 1440) << true << u"Il tempo scade %w alle %t"_s;
        QTest::newRow("beyond the week, italian")
            << qint64(9 * 1440) << true << u"Il tempo scade il %d alle %t"_s;
    }
    void timeIsUpText()
    {
        QFETCH(qint64, minutesLeft);
        QFETCH(bool, italian);
        QFETCH(QString, expected);
        LanguageScope language(italian);
        const Timestamp now = *Timestamps::fromIso("2026-03-01T10:00:00Z");
        const Timestamp at = now + std::chrono::minutes(minutesLeft);
        const QDateTime due = Timestamps::toDateTime(at).toLocalTime();
        expected.replace(u"%t"_s, Localized::clockTime(due));
        expected.replace(u"%w"_s, QLocale().toString(due.date(), u"dddd"_s));
        expected.replace(u"%d"_s, QLocale().toString(due.date(), QLocale::ShortFormat));
        QCOMPARE(FileRowView::timeIsUpText(at, now), expected);
    }

    // A lifespan that a file-type rule gave is named by the rule's extensions; one that it did
    // not give (another rule's, the default, a timer changed since) names no rule.
    void ruleText_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("lifespan");
        QTest::addColumn<bool>("secondEnabled");
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the rule's lifespan") << u"photo.JPG"_s << qint64(30 * 1440) << true << false
                                             << u"30d: rule for .jpg, .png"_s;
        QTest::newRow("italian") << u"photo.png"_s << qint64(30 * 1440) << true << true
                                 << u"30g: regola per .jpg, .png"_s;
        QTest::newRow("the first rule that lists it")
            << u"notes.txt"_s << qint64(60) << true << false << u"1h: rule for .txt"_s;
        QTest::newRow("a disabled rule gives nothing")
            << u"photo.png"_s << qint64(30 * 1440) << false << false << QString();
        QTest::newRow("another lifespan")
            << u"photo.png"_s << qint64(120) << true << false << QString();
        QTest::newRow("no rule lists it")
            << u"song.ogg"_s << qint64(120) << true << false << QString();
    }
    void ruleText()
    {
        QFETCH(QString, file);
        QFETCH(qint64, lifespan);
        QFETCH(bool, secondEnabled);
        QFETCH(bool, italian);
        QFETCH(QString, expected);
        LanguageScope language(italian);
        QList<EphemoraFileTypeRule> rules(3, EphemoraFileTypeRule::newRule());
        rules[0].extensionsCSV = u".txt"_s;
        rules[0].lifespanMinutes = 60;
        rules[1].extensionsCSV = u".jpg, .png"_s;
        rules[1].lifespanMinutes = 30 * 1440;
        rules[1].enabled = secondEnabled;
        rules[2].extensionsCSV = u".txt, .png"_s;
        rules[2].lifespanMinutes = 5;
        EphemoraItem item;
        item.path = u"/nowhere/"_s + file;
        item.addedAt = *Timestamps::fromIso("2026-03-01T10:00:00Z");
        item.expiresAt = item.addedAt + std::chrono::minutes(lifespan);
        QCOMPARE(FileRowView::ruleText(item, rules), expected);
    }

    void toolTipSaysWhenAndWhy()
    {
        LanguageScope language(false);
        StoreFixture f;
        EphemoraStore& store = f.makeStore();
        f.changeSettings([](EphemoraSettings& s) {
            s.fileTypeRules = {EphemoraFileTypeRule::newRule()};
            s.fileTypeRules[0].extensionsCSV = u".pdf"_s;
            s.fileTypeRules[0].lifespanMinutes = 45;
        });
        store.admission().addFiles({f.makeFile(u"a.pdf"_s)});
        FileRowView row(store);
        row.setItem(store.items().at(0), store.now());
        const EphemoraItem& item = store.items().at(0);
        QCOMPARE(row.toolTipText(),
                 (QStringList{item.path, FileRowView::timeIsUpText(item.expiresAt, store.now()),
                              u"45min: rule for .pdf"_s})
                     .join(u'\n'));
        store.toggleLock(item);
        row.setItem(store.items().at(0), store.now());
        QVERIFY(row.toolTipText().contains(u"Locked: its time does not run out"_s));
    }

    // The name has the row to itself; the buttons show under the pointer and with the
    // keyboard's focus, and stay in the Tab order of the current row all the while.
    void buttonsShowOnHoverAndFocus_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("hover") << u"hover"_s;
        QTest::newRow("keyboard on the row") << u"keyboard"_s;
        QTest::newRow("focus on a button") << u"button"_s;
    }
    void buttonsShowOnHoverAndFocus()
    {
        QFETCH(QString, how);
        StoreFixture f;
        EphemoraStore& store = f.makeStore();
        store.admission().addFiles({f.makeFile(u"a.txt"_s)}, 30, false);
        QWidget window;
        FileRowView row(store, &window);
        row.resize(400, PanelRowView::rowHeight);
        row.setItem(store.items().at(0), store.now());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Wherever the pointer happens to be.
        QEvent away(QEvent::Leave);
        QApplication::sendEvent(&row, &away);
        row.setCurrent(true, false);
        const int wholeWidth = row.textRect().width();
        QVERIFY(!row.showsButtons());
        for (RowIconButton* button : row.buttons()) {
            QVERIFY(button->isConcealed());
            QCOMPARE(button->focusPolicy(), Qt::TabFocus);
        }

        if (how == u"hover") {
            QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), row.mapToGlobal(QPointF(20, 20)));
            QApplication::sendEvent(&row, &enter);
        } else if (how == u"keyboard") {
            row.setCurrent(true, true);
        } else {
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            row.button(FileRowView::LockButton)->setFocus(Qt::TabFocusReason);
        }
        QVERIFY(row.showsButtons());
        for (RowIconButton* button : row.buttons()) {
            QVERIFY(!button->isConcealed());
        }
        // The text stops short of the buttons.
        QVERIFY(row.textRect().width() < wholeWidth);
        QVERIFY(row.textRect().right() < row.button(FileRowView::TimerButton)->x());

        if (how == u"hover") {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&row, &leave);
        } else if (how == u"keyboard") {
            row.setCurrent(false, false);
        } else {
            row.button(FileRowView::LockButton)->clearFocus();
        }
        QVERIFY(!row.showsButtons());
        QCOMPARE(row.textRect().width(), wholeWidth);
    }

    // With its buttons in sight the line is narrow: a long time left gives up its minutes and
    // then its word, but is never cut.
    void timeLeftIsNeverCut_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("start");
        QTest::newRow("english, the panel's width") << false << 400 << u"1d 11h"_s;
        QTest::newRow("italian, the panel's width") << true << 400 << u"1g 11h"_s;
        QTest::newRow("italian, narrow") << true << 300 << u"1g 11h"_s;
    }
    void timeLeftIsNeverCut()
    {
        QFETCH(bool, italian);
        QFETCH(int, width);
        QFETCH(QString, start);
        LanguageScope language(italian);
        StoreFixture f;
        EphemoraStore& store = f.makeStore();
        store.admission().addFiles({f.makeFile(u"a.txt"_s)}, 1440 + 11 * 60 + 59, false);
        FileRowView row(store);
        row.resize(width, PanelRowView::rowHeight);
        row.setItem(store.items().at(0), store.now());
        row.setCurrent(true, true);
        QVERIFY(row.showsButtons());
        const QString shown = row.shownDetail();
        QVERIFY2(shown.startsWith(start) && !shown.contains(u'…'), qPrintable(shown));
    }

    void setNowRedrawsTheTimeLeft()
    {
        StoreFixture f;
        EphemoraStore& store = f.makeStore();
        store.admission().addFiles({f.makeFile(u"a.txt"_s)}, 30, false);
        FileRowView row(store);
        row.setItem(store.items().at(0), store.now());
        QCOMPARE(row.remainingText(), u"30min left"_s);
        row.setNow(store.now() + 10min);
        QCOMPARE(row.remainingText(), u"20min left"_s);
    }
};

QTEST_MAIN(TestFileRowView)
#include "tst_filerowview.moc"
