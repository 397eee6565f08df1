// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/CommandLineOutput.h"

#include "core/commands/CommandJson.h"
#include "core/text/DurationFormatter.h"
#include "platform/process/CommandLine.h"

#include <QCoreApplication>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using Status = PathOutcome::Status;

namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("CommandLineOutput", source);
}

QString localTime(Timestamp time)
{
    return Timestamps::toDateTime(time).toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s);
}

// Whole minutes, rounded up, as the panel shows them.
QString timeLeft(qint64 seconds)
{
    if (seconds <= 0) {
        return text(QT_TRANSLATE_NOOP("CommandLineOutput", "due"));
    }
    return DurationFormatter::compact((seconds + 59) / 60);
}

// Columns padded to their widest cell; the last one is not padded.
QByteArray table(const QStringList& header, const QList<QStringList>& rows)
{
    QList<qsizetype> widths(header.size(), 0);
    const auto measure = [&widths](const QStringList& row) {
        for (qsizetype column = 0; column + 1 < row.size(); ++column) {
            widths[column] = std::max(widths.at(column), row.at(column).size());
        }
    };
    measure(header);
    for (const QStringList& row : rows) {
        measure(row);
    }
    QString written;
    const auto write = [&](const QStringList& row) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (column + 1 < row.size()) {
                written += row.at(column).leftJustified(widths.at(column) + 2);
            } else {
                written += row.at(column);
            }
        }
        written += u'\n';
    };
    write(header);
    for (const QStringList& row : rows) {
        write(row);
    }
    return written.toUtf8();
}

QByteArray itemsTable(const QList<ListedItem>& items)
{
    if (items.isEmpty()) {
        return (text(QT_TRANSLATE_NOOP("CommandLineOutput", "Nothing is on a countdown.")) + u'\n')
            .toUtf8();
    }
    QList<QStringList> rows;
    rows.reserve(items.size());
    for (const ListedItem& entry : items) {
        rows.append({entry.item.displayName, timeLeft(entry.secondsLeft),
                     localTime(entry.item.expiresAt),
                     entry.item.locked ? text(QT_TRANSLATE_NOOP("CommandLineOutput", "yes"))
                                       : text(QT_TRANSLATE_NOOP("CommandLineOutput", "no")),
                     entry.item.path});
    }
    return table({text(QT_TRANSLATE_NOOP("CommandLineOutput", "NAME")),
                  text(QT_TRANSLATE_NOOP("CommandLineOutput", "TIME LEFT")),
                  text(QT_TRANSLATE_NOOP("CommandLineOutput", "EXPIRES")),
                  text(QT_TRANSLATE_NOOP("CommandLineOutput", "LOCKED")),
                  text(QT_TRANSLATE_NOOP("CommandLineOutput", "PATH"))},
                 rows);
}

QByteArray recordsTable(const QList<ListedRecord>& records, Timestamp now)
{
    if (records.isEmpty()) {
        return (text(QT_TRANSLATE_NOOP("CommandLineOutput", "The Recovery folder is empty.")) +
                u'\n')
            .toUtf8();
    }
    QList<QStringList> rows;
    rows.reserve(records.size());
    for (const ListedRecord& entry : records) {
        const auto left =
            std::chrono::duration_cast<std::chrono::seconds>(entry.record.purgeAfter - now);
        rows.append({entry.record.displayName, localTime(entry.record.deletedAt),
                     timeLeft(left.count()), entry.record.originalPath});
    }
    return table({text(QT_TRANSLATE_NOOP("CommandLineOutput", "NAME")),
                  text(QT_TRANSLATE_NOOP("CommandLineOutput", "DELETED")),
                  text(QT_TRANSLATE_NOOP("CommandLineOutput", "PURGED IN")),
                  text(QT_TRANSLATE_NOOP("CommandLineOutput", "FROM"))},
                 rows);
}

QByteArray statusLines(const StoreStatus& status, Timestamp now)
{
    QString next = text(QT_TRANSLATE_NOOP("CommandLineOutput", "none"));
    if (status.nextExpiry) {
        const auto left =
            std::chrono::duration_cast<std::chrono::seconds>(*status.nextExpiry - now).count();
        // Past its time (Ephemora is not running, or its pass is on its way): never "in due".
        next = left > 0 ? text(QT_TRANSLATE_NOOP("CommandLineOutput", "%1 in %2 (%3)"))
                              .arg(status.nextName, timeLeft(left), localTime(*status.nextExpiry))
                        : text(QT_TRANSLATE_NOOP("CommandLineOutput", "%1, due since %2"))
                              .arg(status.nextName, localTime(*status.nextExpiry));
    }
    const QList<QStringList> rows{
        {text(QT_TRANSLATE_NOOP("CommandLineOutput", "Ephemora:")),
         status.running
             ? QCoreApplication::translate("CommandLineOutput", "running", "the program")
             : QCoreApplication::translate("CommandLineOutput", "not running", "the program")},
        {text(QT_TRANSLATE_NOOP("CommandLineOutput", "Countdowns:")),
         status.paused
             ? QCoreApplication::translate("CommandLineOutput", "paused", "the countdowns")
             : QCoreApplication::translate("CommandLineOutput", "not paused", "the countdowns")},
        {text(QT_TRANSLATE_NOOP("CommandLineOutput", "Items:")), QString::number(status.items)},
        {text(QT_TRANSLATE_NOOP("CommandLineOutput", "Locked:")), QString::number(status.locked)},
        {text(QT_TRANSLATE_NOOP("CommandLineOutput", "Failing:")), QString::number(status.failing)},
        {text(QT_TRANSLATE_NOOP("CommandLineOutput", "In Recovery:")),
         QString::number(status.inRecovery)},
        {text(QT_TRANSLATE_NOOP("CommandLineOutput", "Next expiry:")), next},
        {text(QT_TRANSLATE_NOOP("CommandLineOutput", "Data folder:")), status.dataFolder},
    };
    return table(rows.first(), rows.mid(1));
}

} // namespace

namespace CommandLineOutput {

QString failureLine(CommandAction action, const PathOutcome& outcome)
{
    const QString& path = outcome.path;
    switch (outcome.status) {
    case Status::Done:
        break;
    case Status::InvalidPath:
        return text(QT_TRANSLATE_NOOP(
                        "CommandLineOutput",
                        "ephemora: \u201c%1\u201d is not an absolute path Ephemora can use"))
            .arg(path);
    case Status::InvalidDuration:
        return text(QT_TRANSLATE_NOOP("CommandLineOutput",
                                      "ephemora: a lifespan is from one minute to a year"));
    case Status::NotFound:
        return CommandLine::refusalLine({path, CommandLine::Refusal::Missing});
    case Status::LinkToNothing:
        return CommandLine::refusalLine({path, CommandLine::Refusal::LinkToNone});
    case Status::OwnData:
        if (action == CommandAction::Add) {
            return CommandLine::ownDataLine(path);
        }
        return text(QT_TRANSLATE_NOOP("CommandLineOutput",
                                      "ephemora: \u201c%1\u201d is Ephemora's own data"))
            .arg(path);
    case Status::NotListed:
        return text(QT_TRANSLATE_NOOP("CommandLineOutput",
                                      "ephemora: \u201c%1\u201d is not on the list"))
            .arg(path);
    case Status::NotInRecovery:
        return text(QT_TRANSLATE_NOOP("CommandLineOutput",
                                      "ephemora: \u201c%1\u201d is not in the Recovery folder"))
            .arg(path);
    case Status::BeingDisposedOf:
        return text(QT_TRANSLATE_NOOP("CommandLineOutput",
                                      "ephemora: \u201c%1\u201d is being disposed of now"))
            .arg(path);
    case Status::Failed:
        if (action == CommandAction::DeleteNow) {
            return text(QT_TRANSLATE_NOOP("CommandLineOutput",
                                          "ephemora: \u201c%1\u201d could not be deleted: %2"))
                .arg(path, outcome.reason);
        }
        if (action == CommandAction::Restore) {
            return text(QT_TRANSLATE_NOOP("CommandLineOutput",
                                          "ephemora: \u201c%1\u201d could not be restored: %2"))
                .arg(path, outcome.reason);
        }
        return text(QT_TRANSLATE_NOOP("CommandLineOutput",
                                      "ephemora: nothing was done to \u201c%1\u201d: %2"))
            .arg(path, outcome.reason);
    case Status::Unanswered:
        return text(QT_TRANSLATE_NOOP("CommandLineOutput",
                                      "ephemora: the running Ephemora did not answer for "
                                      "\u201c%1\u201d, which may or may not be done: %2"))
            .arg(path, outcome.reason);
    }
    return {};
}

Printed print(CommandAction action, const CommandReport& report, bool json, Timestamp now)
{
    Printed printed;
    printed.errors = report.problems;
    for (const PathOutcome& outcome : report.outcomes) {
        if (!outcome.ok()) {
            printed.errors.append(failureLine(action, outcome));
        }
        // What went back, and where: beside its old place under a new name, perhaps.
        if (action == CommandAction::Restore) {
            for (const QString& restored : outcome.results) {
                printed.out += restored.toUtf8() + '\n';
            }
        }
    }
    printed.status = report.ok() ? 0 : 1;
    if (!report.problems.isEmpty()) {
        return printed; // nothing came back to show
    }
    switch (action) {
    case CommandAction::List:
        if (json) {
            printed.out = report.itemsJson.isEmpty() ? CommandJson::encodeItems(report.items)
                                                     : report.itemsJson;
        } else {
            printed.out = itemsTable(report.items);
        }
        break;
    case CommandAction::Recovery:
        printed.out =
            json ? CommandJson::encodeRecords(report.records) : recordsTable(report.records, now);
        break;
    case CommandAction::Status:
        printed.out =
            json ? CommandJson::encodeStatus(report.status) : statusLines(report.status, now);
        break;
    default:
        break;
    }
    return printed;
}

} // namespace CommandLineOutput
