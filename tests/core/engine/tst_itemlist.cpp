// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StoreFixture.h"
#include "core/engine/ItemList.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

class TestItemList : public QObject {
    Q_OBJECT

    StoreFixture* f = nullptr;
    ItemList* model = nullptr;
    QAbstractItemModelTester* tester = nullptr;

    QString add(const QString& name, qint64 minutes = 60)
    {
        const QString path = f->makeFile(name);
        f->store->admission().addFiles({path}, minutes, false);
        return path;
    }

private slots:
    void init()
    {
        f = new StoreFixture;
        f->makeStore();
        model = &f->store->list();
        tester = new QAbstractItemModelTester(
            model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup()
    {
        delete tester;
        delete f;
    }

    void followsInsertions()
    {
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        add(u"a.txt"_s);
        f->store->admission().addFiles({f->makeFile(u"b.txt"_s), f->makeFile(u"c.txt"_s)}, 5,
                                       false);
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(inserted.at(1).at(1).toInt(), 1);
        QCOMPARE(inserted.at(1).at(2).toInt(), 2);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->data(model->index(2)).toString(), u"c.txt"_s);
    }

    void followsRemovalOfOneRow()
    {
        add(u"a.txt"_s);
        add(u"b.txt"_s);
        add(u"c.txt"_s);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        f->store->removeFromList(f->store->items().at(1));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.at(0).at(1).toInt(), 1);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->data(model->index(1)).toString(), u"c.txt"_s);
    }

    void reportsAChangedRowOnly()
    {
        add(u"a.txt"_s);
        add(u"b.txt"_s);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        f->store->toggleLock(f->store->items().at(1));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 1);
        QVERIFY(model->data(model->index(1), ItemList::LockedRole).toBool());
        QVERIFY(!model->data(model->index(0), ItemList::LockedRole).toBool());
    }

    void followsAResetOfScatteredRemovals()
    {
        // Every other item expires: far more separate runs than the store reports one by one.
        for (int i = 0; i < 80; ++i) {
            add(u"f%1.txt"_s.arg(i), i % 2 == 0 ? 1 : 600);
        }
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        f->clock.advance(5min);
        f->store->deleteExpiredItems();
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model->rowCount(), 40);
        QCOMPARE(model->data(model->index(0)).toString(), u"f1.txt"_s);
    }

    // The index names the first row of each path and id after removals and an insertion, also
    // where a path or an id is listed twice (a hand-edited list); only then is it rebuilt.
    void indexFollowsRemovalsAndInsertions_data()
    {
        QTest::addColumn<QList<int>>("removed");
        QTest::addColumn<int>("samePathAs"); // row 7 takes this row's path; -1: none
        QTest::addColumn<int>("sameIdAs");   // row 8 takes this row's id; -1: none
        QTest::addColumn<bool>("rebuilt");

        QTest::newRow("scattered") << QList<int>{0, 3, 4, 9} << -1 << -1 << false;
        QTest::newRow("one run") << QList<int>{2, 3, 4} << -1 << -1 << false;
        QTest::newRow("the last") << QList<int>{9} << -1 << -1 << false;
        QTest::newRow("a path twice, its first row goes") << QList<int>{1, 5} << 1 << -1 << true;
        QTest::newRow("an id twice, its first row goes") << QList<int>{2} << -1 << 2 << true;
    }

    void indexFollowsRemovalsAndInsertions()
    {
        QFETCH(QList<int>, removed);
        QFETCH(int, samePathAs);
        QFETCH(int, sameIdAs);
        QFETCH(bool, rebuilt);
        QList<EphemoraItem> items;
        for (int i = 0; i < 10; ++i) {
            EphemoraItem item;
            item.id = EphemoraItem::newId();
            item.path = u"/files/f%1.txt"_s.arg(i);
            item.displayName = item.path.section(u'/', -1);
            items.append(item);
        }
        if (samePathAs >= 0) {
            items[7].path = items.at(samePathAs).path;
        }
        if (sameIdAs >= 0) {
            items[8].id = items.at(sameIdAs).id;
        }
        model->reset(items);
        const int rebuilds = model->lookup().rebuildCount();
        QList<bool> flags(items.size(), false);
        for (const int row : std::as_const(removed)) {
            flags[row] = true;
        }

        model->removeFlagged(flags);
        QCOMPARE(model->size(), items.size() - removed.size());
        QCOMPARE(model->lookup().rebuildCount() - rebuilds, rebuilt ? 1 : 0);
        verifyIndex(items);

        // Put back in the middle, as an undo does: the rows after it move down.
        model->insert(items.at(removed.first()), 1);
        QCOMPARE(model->lookup().rebuildCount() - rebuilds, rebuilt ? 1 : 0);
        verifyIndex(items);
    }

private:
    // Each path and id of items is found at its first row in the list, or not at all.
    void verifyIndex(const QList<EphemoraItem>& items)
    {
        for (const EphemoraItem& item : items) {
            qsizetype pathRow = -1;
            qsizetype idRow = -1;
            for (qsizetype row = model->size() - 1; row >= 0; --row) {
                pathRow = model->at(row).path == item.path ? row : pathRow;
                idRow = model->at(row).id == item.id ? row : idRow;
            }
            QCOMPARE(model->rowOfPath(item.path), pathRow);
            QCOMPARE(model->rowOfId(item.id), idRow);
        }
    }
};

QTEST_GUILESS_MAIN(TestItemList)
#include "tst_itemlist.moc"
