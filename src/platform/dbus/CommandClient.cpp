// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dbus/CommandClient.h"

#include "Ephemora1Proxy.h"
#include "platform/dbus/CommandMessages.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>

#include <limits>

using namespace Qt::Literals::StringLiterals;
using Status = PathOutcome::Status;

namespace {

// Moving a large folder to another disk takes as long as it takes: the answer comes when the
// file is where it went.
constexpr int noTimeout = std::numeric_limits<int>::max();

// Waits with the event loop running: a blocking wait would hold up whatever this process serves
// on the bus meanwhile (its own instance, in a test).
void waitFor(const QDBusPendingCall& call)
{
    if (call.isFinished()) {
        return;
    }
    QDBusPendingCallWatcher watcher(call);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    if (!watcher.isFinished()) {
        loop.exec();
    }
}

QString unreachable(const QDBusError& error)
{
    return QCoreApplication::translate("CommandClient",
                                       "ephemora: the running Ephemora did not answer: %1")
        .arg(error.message());
}

PathOutcome outcomeOf(const QString& path, const QDBusPendingCall& call)
{
    PathOutcome outcome;
    outcome.path = path;
    if (!call.isError()) {
        return outcome;
    }
    const QDBusError error = call.error();
    if (const std::optional<Status> status = CommandMessages::statusOfError(error.name())) {
        outcome.status = *status;
        if (*status == Status::Failed) {
            outcome.reason = error.message();
        }
        return outcome;
    }
    // Not an answer of ours: the bus or the program failed.
    outcome.status = Status::Failed;
    outcome.reason = error.message();
    return outcome;
}

} // namespace

CommandClient::CommandClient(const QDBusConnection& connection, const QString& service)
    : m_proxy(std::make_unique<Ephemora1Proxy>(service, QLatin1String(CommandMessages::objectPath),
                                               connection))
{
    CommandMessages::registerTypes();
}

CommandClient::~CommandClient() = default;

QString CommandClient::dataFolder() const
{
    if (!m_proxy->isValid()) {
        return {};
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        m_proxy->service(), m_proxy->path(), u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get.setArguments({m_proxy->interface(), u"DataFolder"_s});
    const QDBusPendingReply<QVariant> reply = m_proxy->connection().asyncCall(get);
    waitFor(reply);
    return reply.isError() ? QString() : reply.value().toString();
}

CommandReport CommandClient::run(const CommandRequest& request)
{
    CommandReport report;
    switch (request.action) {
    case CommandAction::List: {
        QDBusPendingReply<QList<QVariantMap>> reply = m_proxy->List();
        waitFor(reply);
        if (reply.isError()) {
            report.problems.append(unreachable(reply.error()));
            return report;
        }
        for (const QVariantMap& map : reply.value()) {
            report.items.append(CommandMessages::itemFromMap(map));
        }
        return report;
    }
    case CommandAction::Recovery: {
        QDBusPendingReply<QList<QVariantMap>> reply = m_proxy->Recovery();
        waitFor(reply);
        if (reply.isError()) {
            report.problems.append(unreachable(reply.error()));
            return report;
        }
        for (const QVariantMap& map : reply.value()) {
            report.records.append(CommandMessages::recordFromMap(map));
        }
        return report;
    }
    case CommandAction::Status: {
        QDBusPendingReply<QVariantMap> reply = m_proxy->Status();
        waitFor(reply);
        if (reply.isError()) {
            report.problems.append(unreachable(reply.error()));
            return report;
        }
        report.status = CommandMessages::statusFromMap(reply.value());
        report.status.running = true;
        return report;
    }
    case CommandAction::Pause:
    case CommandAction::Resume: {
        QDBusPendingReply<> reply =
            request.action == CommandAction::Pause ? m_proxy->Pause() : m_proxy->Resume();
        waitFor(reply);
        if (reply.isError()) {
            report.problems.append(unreachable(reply.error()));
        }
        return report;
    }
    case CommandAction::Add:
    case CommandAction::Lock:
    case CommandAction::Unlock:
    case CommandAction::Retime:
    case CommandAction::Remove:
    case CommandAction::DeleteNow:
    case CommandAction::Restore:
        break;
    }

    const uint minutes =
        uint(std::clamp<qint64>(request.minutes.value_or(0), 0, std::numeric_limits<uint>::max()));
    const bool movesFiles =
        request.action == CommandAction::DeleteNow || request.action == CommandAction::Restore;
    m_proxy->setTimeout(movesFiles ? noTimeout : -1);
    QList<QDBusPendingCall> calls;
    calls.reserve(request.paths.size());
    for (const QString& path : request.paths) {
        switch (request.action) {
        case CommandAction::Add:
            calls.append(m_proxy->Add(path, minutes));
            break;
        case CommandAction::Lock:
            calls.append(m_proxy->Lock(path));
            break;
        case CommandAction::Unlock:
            calls.append(m_proxy->Unlock(path));
            break;
        case CommandAction::Retime:
            calls.append(m_proxy->Retime(path, minutes));
            break;
        case CommandAction::Remove:
            calls.append(m_proxy->Remove(path));
            break;
        case CommandAction::DeleteNow:
            calls.append(m_proxy->DeleteNow(path));
            break;
        case CommandAction::Restore:
            calls.append(m_proxy->Restore(path));
            break;
        default:
            break;
        }
    }
    for (qsizetype i = 0; i < calls.size(); ++i) {
        QDBusPendingCall& call = calls[i];
        waitFor(call);
        PathOutcome outcome = outcomeOf(request.paths.at(i), call);
        if (outcome.ok() && request.action == CommandAction::Add) {
            outcome.results.append(QDBusPendingReply<QString>(call).value());
        } else if (outcome.ok() && request.action == CommandAction::Restore) {
            outcome.results = QDBusPendingReply<QStringList>(call).value();
        }
        report.outcomes.append(std::move(outcome));
    }
    m_proxy->setTimeout(-1);
    return report;
}
