// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The JSON that scripts read from --list, --recovery and --status: its shape is a promise, so
// it is held to files written out by hand.

#include "core/commands/CommandJson.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(EPHEMORA_FIXTURES_DIR) + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Timestamp at(const char* iso)
{
    return *Timestamps::fromIso(iso);
}

} // namespace

class TestCommandJson : public QObject {
    Q_OBJECT

private slots:
    void items()
    {
        ListedItem plain;
        plain.item.id = u"6C5B2D1E-8F3A-4B7C-9D0E-1F2A3B4C5D6E"_s;
        plain.item.path = u"/home/me/Downloads/report.pdf"_s;
        plain.item.displayName = u"report.pdf"_s;
        plain.item.addedAt = at("2026-03-01T10:00:00Z");
        plain.item.expiresAt = at("2026-03-01T12:00:00Z");
        plain.item.fiveMinuteWarningSent = true; // the program's own business: not shown
        plain.secondsLeft = 7200;
        ListedItem awkward;
        awkward.item.id = u"0F7E1C2B-3A4D-4E5F-8A9B-0C1D2E3F4A5B"_s;
        awkward.item.path = u"/home/me/back\\slash/Café \"😀\""_s;
        awkward.item.displayName = u"Café \"😀\""_s;
        awkward.item.addedAt = at("2024-02-29T23:59:59Z");
        // Fractions of a second are dropped, as in the data files.
        awkward.item.expiresAt = at("2026-03-01T09:00:00Z") + std::chrono::milliseconds(999);
        awkward.item.locked = true;
        awkward.failure = u"Permission denied"_s;

        QCOMPARE(CommandJson::encodeItems({plain, awkward}), fixture(u"command-list.json"_s));
        QCOMPARE(CommandJson::encodeItems({}), QByteArray("{\n  \"items\": []\n}\n"));
    }

    void records()
    {
        ListedRecord first;
        first.record.id = QUuid(u"{a1b2c3d4-e5f6-4711-8899-aabbccddeeff}"_s);
        first.record.originalPath = u"/home/me/photos"_s;
        first.record.recoveryPath = u"/home/me/.local/share/Ephemora/Recovery/photos"_s;
        first.record.displayName = u"photos"_s;
        first.record.deletedAt = at("2026-03-01T10:00:00Z");
        first.record.purgeAfter = at("2026-03-02T10:00:00Z");
        ListedRecord second = first;
        second.record.id = QUuid(u"{00000000-0000-4000-8000-000000000001}"_s);
        second.record.recoveryPath = u"/home/me/.local/share/Ephemora/Recovery/photos-1"_s;
        second.record.deletedAt = at("2026-03-01T11:30:00Z");
        second.record.purgeAfter = at("2026-03-02T11:30:00Z");
        second.failure = u"Too many levels of symbolic links"_s;

        QCOMPARE(CommandJson::encodeRecords({first, second}), fixture(u"command-recovery.json"_s));
        QCOMPARE(CommandJson::encodeRecords({}), QByteArray("{\n  \"records\": []\n}\n"));
    }

    void status()
    {
        StoreStatus status;
        status.running = true;
        status.paused = true;
        status.items = 3;
        status.locked = 1;
        status.failing = 1;
        status.inRecovery = 2;
        status.nextExpiry = at("2026-03-01T12:00:00Z");
        status.nextName = u"report.pdf"_s;
        status.nextPath = u"/home/me/Downloads/report.pdf"_s;
        status.dataFolder = u"/home/me/.local/share/Ephemora"_s;
        QCOMPARE(CommandJson::encodeStatus(status), fixture(u"command-status.json"_s));

        // Nothing due: null, not a missing key.
        const QByteArray idle = CommandJson::encodeStatus(StoreStatus{});
        QVERIFY2(idle.contains("\"nextExpiry\": null,"), idle.constData());
    }
};

QTEST_APPLESS_MAIN(TestCommandJson)
#include "tst_commandjson.moc"
