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
};

QTEST_GUILESS_MAIN(TestItemList)
#include "tst_itemlist.moc"
