// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dbus/CommandMessages.h"

#include "core/model/Uuids.h"

#include <QDBusMetaType>

#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using Status = PathOutcome::Status;

namespace {

constexpr std::array<std::pair<Status, const char*>, 9> errors{{
    {Status::InvalidPath, "InvalidPath"},
    {Status::InvalidDuration, "InvalidDuration"},
    {Status::NotFound, "NotFound"},
    {Status::LinkToNothing, "LinkToNothing"},
    {Status::OwnData, "OwnData"},
    {Status::NotListed, "NotListed"},
    {Status::NotInRecovery, "NotInRecovery"},
    {Status::BeingDisposedOf, "BeingDisposedOf"},
    {Status::Failed, "Failed"},
}};

QString errorPrefix()
{
    return QLatin1String(CommandMessages::interfaceName) + u".Error."_s;
}

QString dateText(Timestamp time)
{
    return QString::fromLatin1(Timestamps::toIso(time));
}

// A date that does not read is the far past: the answer came from our own program, so that
// only happens when something else answers in its name.
Timestamp dateOf(const QVariant& value)
{
    const QByteArray text = value.toString().toLatin1();
    return Timestamps::fromIso({text.constData(), std::size_t(text.size())})
        .value_or(Timestamps::farPast());
}

constexpr std::array<std::pair<CommandAction, const char*>, 7> pathMethods{{
    {CommandAction::Add, "Add"},
    {CommandAction::Lock, "Lock"},
    {CommandAction::Unlock, "Unlock"},
    {CommandAction::Retime, "Retime"},
    {CommandAction::Remove, "Remove"},
    {CommandAction::DeleteNow, "DeleteNow"},
    {CommandAction::Restore, "Restore"},
}};

} // namespace

QDBusArgument& operator<<(QDBusArgument& argument, const PathAnswer& answer)
{
    argument.beginStructure();
    argument << answer.error << answer.message << answer.results;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PathAnswer& answer)
{
    argument.beginStructure();
    argument >> answer.error >> answer.message >> answer.results;
    argument.endStructure();
    return argument;
}

namespace CommandMessages {

void registerTypes()
{
    qDBusRegisterMetaType<QList<QVariantMap>>();
    qDBusRegisterMetaType<PathAnswer>();
    qDBusRegisterMetaType<QList<PathAnswer>>();
}

PathAnswer toAnswer(const PathOutcome& outcome)
{
    if (outcome.ok()) {
        return {{}, {}, outcome.results};
    }
    // Restore may have put back some records before one failed: they are named still.
    const QString name = errorName(outcome.status);
    return {name.isEmpty() ? errorName(Status::Failed) : name, errorMessage(outcome),
            outcome.results};
}

PathOutcome outcomeOf(const QString& path, const PathAnswer& answer)
{
    PathOutcome outcome;
    outcome.path = path;
    outcome.results = answer.results;
    if (answer.error.isEmpty()) {
        return outcome;
    }
    outcome.status = statusOfError(answer.error).value_or(Status::Failed);
    if (outcome.status == Status::Failed) {
        outcome.reason = answer.message;
    }
    return outcome;
}

QString methodName(CommandAction action)
{
    for (const auto& [known, name] : pathMethods) {
        if (known == action) {
            return QLatin1String(name);
        }
    }
    return {};
}

std::optional<CommandAction> actionOfMethod(const QString& name)
{
    for (const auto& [action, known] : pathMethods) {
        if (name == QLatin1String(known)) {
            return action;
        }
    }
    return std::nullopt;
}

QString errorName(Status status)
{
    for (const auto& [known, name] : errors) {
        if (known == status) {
            return errorPrefix() + QLatin1String(name);
        }
    }
    return {};
}

std::optional<Status> statusOfError(const QString& errorName)
{
    if (!errorName.startsWith(errorPrefix())) {
        return std::nullopt;
    }
    const QStringView name = QStringView(errorName).sliced(errorPrefix().size());
    for (const auto& [status, known] : errors) {
        if (name == QLatin1String(known)) {
            return status;
        }
    }
    return std::nullopt;
}

QString errorMessage(const PathOutcome& outcome)
{
    switch (outcome.status) {
    case Status::Done:
        break;
    case Status::InvalidPath:
        return u"not an absolute path Ephemora can use: "_s + outcome.path;
    case Status::InvalidDuration:
        return u"a lifespan is from 1 to 525600 minutes"_s;
    case Status::NotFound:
        return u"nothing is there: "_s + outcome.path;
    case Status::LinkToNothing:
        return u"a link to nothing: "_s + outcome.path;
    case Status::OwnData:
        return u"Ephemora's own data: "_s + outcome.path;
    case Status::NotListed:
        return u"not on the list: "_s + outcome.path;
    case Status::NotInRecovery:
        return u"not in the Recovery folder: "_s + outcome.path;
    case Status::BeingDisposedOf:
        return u"being disposed of now: "_s + outcome.path;
    case Status::Failed:
    case Status::Unanswered:
        // Only the reason: the command line puts it into its own line.
        return outcome.reason;
    }
    return {};
}

QVariantMap toMap(const ListedItem& item)
{
    return {
        {u"id"_s, item.item.id},
        {u"path"_s, item.item.path},
        {u"displayName"_s, item.item.displayName},
        {u"addedAt"_s, dateText(item.item.addedAt)},
        {u"expiresAt"_s, dateText(item.item.expiresAt)},
        {u"locked"_s, item.item.locked},
        {u"secondsLeft"_s, qint64(item.secondsLeft)},
        {u"failure"_s, item.failure},
    };
}

ListedItem itemFromMap(const QVariantMap& map)
{
    ListedItem item;
    item.item.id = map.value(u"id"_s).toString();
    item.item.path = map.value(u"path"_s).toString();
    item.item.displayName = map.value(u"displayName"_s).toString();
    item.item.addedAt = dateOf(map.value(u"addedAt"_s));
    item.item.expiresAt = dateOf(map.value(u"expiresAt"_s));
    item.item.locked = map.value(u"locked"_s).toBool();
    item.secondsLeft = map.value(u"secondsLeft"_s).toLongLong();
    item.failure = map.value(u"failure"_s).toString();
    return item;
}

QVariantMap toMap(const ListedRecord& record)
{
    return {
        {u"id"_s, Uuids::toText(record.record.id)},
        {u"originalPath"_s, record.record.originalPath},
        {u"recoveryPath"_s, record.record.recoveryPath},
        {u"displayName"_s, record.record.displayName},
        {u"deletedAt"_s, dateText(record.record.deletedAt)},
        {u"purgeAfter"_s, dateText(record.record.purgeAfter)},
        {u"failure"_s, record.failure},
    };
}

ListedRecord recordFromMap(const QVariantMap& map)
{
    ListedRecord record;
    const QByteArray id = map.value(u"id"_s).toString().toLatin1();
    record.record.id = Uuids::fromText({id.constData(), std::size_t(id.size())}).value_or(QUuid());
    record.record.originalPath = map.value(u"originalPath"_s).toString();
    record.record.recoveryPath = map.value(u"recoveryPath"_s).toString();
    record.record.displayName = map.value(u"displayName"_s).toString();
    record.record.deletedAt = dateOf(map.value(u"deletedAt"_s));
    record.record.purgeAfter = dateOf(map.value(u"purgeAfter"_s));
    record.failure = map.value(u"failure"_s).toString();
    return record;
}

QVariantMap toMap(const StoreStatus& status)
{
    QVariantMap map{
        {u"paused"_s, status.paused},
        {u"items"_s, qint64(status.items)},
        {u"locked"_s, qint64(status.locked)},
        {u"failing"_s, qint64(status.failing)},
        {u"inRecovery"_s, qint64(status.inRecovery)},
        {u"dataFolder"_s, status.dataFolder},
    };
    if (status.nextExpiry) {
        map.insert(u"nextExpiry"_s, dateText(*status.nextExpiry));
        map.insert(u"nextName"_s, status.nextName);
        map.insert(u"nextPath"_s, status.nextPath);
    }
    return map;
}

StoreStatus statusFromMap(const QVariantMap& map)
{
    StoreStatus status;
    status.paused = map.value(u"paused"_s).toBool();
    status.items = map.value(u"items"_s).toLongLong();
    status.locked = map.value(u"locked"_s).toLongLong();
    status.failing = map.value(u"failing"_s).toLongLong();
    status.inRecovery = map.value(u"inRecovery"_s).toLongLong();
    status.dataFolder = map.value(u"dataFolder"_s).toString();
    if (map.contains(u"nextExpiry"_s)) {
        status.nextExpiry = dateOf(map.value(u"nextExpiry"_s));
        status.nextName = map.value(u"nextName"_s).toString();
        status.nextPath = map.value(u"nextPath"_s).toString();
    }
    return status;
}

} // namespace CommandMessages
