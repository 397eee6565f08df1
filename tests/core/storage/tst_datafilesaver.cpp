// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LogCapture.h"
#include "core/engine/DiskWork.h"
#include "core/storage/DataFileSaver.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file whose content is whatever text holds when a save starts.
struct SavedText {
    QString path;
    QByteArray text;
    ImmediateDiskWork disk;
    DataFileSaver saver;

    explicit SavedText(QString where)
        : path(std::move(where))
        , saver(path, u"Ephemora test save failed: "_s, 10ms, disk,
                [this]() -> DataFileSaver::Encode { return [copy = text] { return copy; }; })
    {
    }
};

} // namespace

class DataFileSaverTest : public QObject {
    Q_OBJECT

private slots:
    void burstIsWrittenOnceWithTheLastContent()
    {
        QTemporaryDir root;
        SavedText file(root.filePath(u"a.json"_s));
        QSignalSpy saved(&file.saver, &DataFileSaver::saved);
        for (const QByteArray text : {"1", "2", "3"}) {
            file.text = text;
            file.saver.saveSoon();
        }
        QVERIFY(file.saver.hasPendingSave());
        QVERIFY(saved.wait(5000));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(contentOf(file.path), QByteArray("3"));
    }

    // The copy is taken when the save starts, not when it was asked for.
    void laterChangesWaitForTheNextSave()
    {
        QTemporaryDir root;
        SavedText file(root.filePath(u"a.json"_s));
        file.text = "before";
        QVERIFY(file.saver.saveNow());
        file.text = "after";
        QCOMPARE(contentOf(file.path), QByteArray("before"));
    }

    void retry_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("markedForRetry");
        QTest::addColumn<bool>("retried");
        QTest::newRow("written") << true << false << false;
        QTest::newRow("failed") << false << false << true;
        QTest::newRow("written, but its partner failed") << true << true << true;
    }

    void retry()
    {
        QFETCH(bool, writable);
        QFETCH(bool, markedForRetry);
        QFETCH(bool, retried);
        QTemporaryDir root;
        // A plain file where the folder belongs makes every write fail.
        const QString folder = root.filePath(u"data"_s);
        if (writable) {
            QDir().mkpath(folder);
        } else {
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        LogCapture log;
        SavedText file(folder + u"/a.json"_s);
        QCOMPARE(file.saver.saveNow(), writable);
        QCOMPARE(log.contains(u"Ephemora test save failed: "_s), !writable);
        if (markedForRetry) {
            file.saver.markForRetry();
        }

        QSignalSpy saved(&file.saver, &DataFileSaver::saved);
        QCOMPARE(file.saver.retryFailedSave(), retried);
        QCOMPARE(saved.size(), retried ? 1 : 0);
    }

    void partnerIsWrittenAfterIt()
    {
        QTemporaryDir root;
        SavedText first(root.filePath(u"first.json"_s));
        SavedText second(root.filePath(u"second.json"_s));
        first.saver.alsoSave(second.saver);
        QList<QString> order;
        connect(&first.saver, &DataFileSaver::saved, this, [&] { order.append(u"first"_s); });
        connect(&second.saver, &DataFileSaver::saved, this, [&] { order.append(u"second"_s); });
        first.text = "1";
        second.text = "2";
        second.saver.saveSoon();

        first.saver.saveNow();
        QCOMPARE(order, (QList<QString>{u"first"_s, u"second"_s}));
        QCOMPARE(contentOf(second.path), QByteArray("2"));
        // Its own pending save was taken along.
        QVERIFY(!second.saver.hasPendingSave());
        // The other way round, nothing follows.
        second.saver.saveNow();
        QCOMPARE(order.size(), 3);
    }
};

QTEST_GUILESS_MAIN(DataFileSaverTest)
#include "tst_datafilesaver.moc"
