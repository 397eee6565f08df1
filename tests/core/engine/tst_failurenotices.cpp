// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeNotificationService.h"
#include "LanguageScope.h"
#include "StoreFixture.h"
#include "core/engine/FailureNotices.h"

#include <QSignalSpy>
#include <QTest>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

// Files on countdowns that go to a Trash the test makes fail, and the notices about them.
struct NoticeFixture {
    StoreFixture files;
    EphemoraStore& store;
    FakeNotificationService desktop;
    FailureNotices notices;

    NoticeFixture()
        : store(files.makeStore())
        , notices(&store, desktop)
    {
        files.changeSettings([](EphemoraSettings& settings) {
            settings.useRecoveryWindow = false;
            settings.useTrash = true;
        });
    }

    QString add(const QString& name, qint64 minutes)
    {
        store.admission().addFiles({files.makeFile(name)}, minutes, false);
        return store.items().last().id;
    }
    const EphemoraItem& item(const QString& id) const
    {
        return store.items().at(store.list().rowOfId(id));
    }
    // One minute on, and the expiry pass of the tick.
    void nextPass()
    {
        files.clock.advance(1min);
        store.deleteExpiredItems();
    }
    qsizetype noticesAbout(const QString& id) const
    {
        qsizetype count = 0;
        for (const Notification& shown : desktop.shown) {
            count += shown.key == FailureNotices::keyFor(id) ? 1 : 0;
        }
        return count;
    }
};

class FailureNoticesTest : public QObject {
    Q_OBJECT

private slots:
    void saysWhyOncePerReason_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("English")
            << false << u"Ephemora could not remove a file"_s
            << u"a.txt could not go to the Trash: no permission. It stays on the list, and "
               u"Ephemora tries again every minute."_s
            << u"a.txt could not go to the Trash: read-only disk. It stays on the list, and "
               u"Ephemora tries again every minute."_s;
        QTest::newRow("Italian")
            << true << u"Ephemora non ha potuto eliminare un file"_s
            << u"Non è stato possibile spostare a.txt nel Cestino: permesso negato. Resta "
               u"nella lista ed Ephemora riprova ogni minuto."_s
            << u"Non è stato possibile spostare a.txt nel Cestino: disco di sola lettura. Resta "
               u"nella lista ed Ephemora riprova ogni minuto."_s;
    }

    void saysWhyOncePerReason()
    {
        QFETCH(bool, italian);
        QFETCH(QString, title);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const LanguageScope language(italian);
        NoticeFixture fixture;
        const QString id = fixture.add(u"a.txt"_s, 1);
        fixture.files.trash.failWith(EACCES);

        fixture.nextPass();
        QCOMPARE(fixture.noticesAbout(id), 1);
        QCOMPARE(fixture.desktop.last().title, title);
        QCOMPARE(fixture.desktop.last().body, first);
        QVERIFY(fixture.notices.isOut(id));

        // Each minute the pass tries again, and fails for the same reason: nothing new to say.
        for (int pass = 0; pass < 3; ++pass) {
            fixture.nextPass();
        }
        QCOMPARE(fixture.noticesAbout(id), 1);

        // Another reason is news: it replaces the notice under the same key.
        fixture.files.trash.failWith(EROFS);
        fixture.nextPass();
        QCOMPARE(fixture.noticesAbout(id), 2);
        QCOMPARE(fixture.desktop.last().body, second);
        QVERIFY(fixture.desktop.closedKeys.isEmpty());
    }

    void goesOnceTheItemNoLongerFails_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("locked") << u"lock"_s;
        QTest::newRow("given a new time") << u"retime"_s;
        QTest::newRow("taken off the list") << u"remove"_s;
        QTest::newRow("removed at the next pass") << u"succeed"_s;
    }

    void goesOnceTheItemNoLongerFails()
    {
        QFETCH(QString, change);
        NoticeFixture fixture;
        const QString id = fixture.add(u"a.txt"_s, 1);
        const QString other = fixture.add(u"b.txt"_s, 1);
        fixture.files.trash.failWith(EACCES);
        fixture.nextPass();
        QVERIFY(fixture.notices.isOut(id));
        QVERIFY(fixture.notices.isOut(other));

        if (change == u"lock") {
            fixture.store.lockItem(id);
        } else if (change == u"retime") {
            fixture.store.updateExpiration(fixture.item(id), 60);
        } else if (change == u"remove") {
            fixture.store.removeFromList(fixture.item(id));
        } else if (change == u"succeed") {
            fixture.store.lockItem(other);
            fixture.files.trash.failWith(0);
            fixture.nextPass();
            QCOMPARE(fixture.store.list().rowOfId(id), -1);
        }

        QVERIFY(fixture.desktop.closedKeys.contains(FailureNotices::keyFor(id)));
        QVERIFY(!fixture.notices.isOut(id));
        if (change != u"succeed") {
            QVERIFY(!fixture.desktop.closedKeys.contains(FailureNotices::keyFor(other)));
            QVERIFY(fixture.notices.isOut(other));
        }
    }

    void clickShowsTheItem()
    {
        NoticeFixture fixture;
        const QString id = fixture.add(u"a.txt"_s, 1);
        fixture.files.trash.failWith(EACCES);
        fixture.nextPass();
        QSignalSpy requested(&fixture.notices, &FailureNotices::panelRequested);

        fixture.desktop.invoke(FailureNotices::keyFor(id),
                               QString::fromLatin1(NotificationService::defaultAction));
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.at(0).at(0).toString(), id);

        // Dismissed: nothing left to close, and a new reason is said again.
        fixture.desktop.dismiss(FailureNotices::keyFor(id));
        QVERIFY(!fixture.notices.isOut(id));
        fixture.store.lockItem(id);
        QVERIFY(!fixture.desktop.closedKeys.contains(FailureNotices::keyFor(id)));
    }

    void deleteNowIsAnsweredInThePanel()
    {
        // The user who asked is looking at the row that says why.
        NoticeFixture fixture;
        const QString id = fixture.add(u"a.txt"_s, 60);
        fixture.files.trash.failWith(EACCES);
        fixture.store.deleteNow(fixture.item(id));
        QVERIFY(fixture.store.disposals().failure(id));
        QCOMPARE(fixture.noticesAbout(id), 0);
    }
};

QTEST_GUILESS_MAIN(FailureNoticesTest)
#include "tst_failurenotices.moc"
