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

#include <algorithm>
#include <array>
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

// One call for the whole request; a call the bus fails is a problem of the report.
template <class Reply>
bool answered(const Reply& reply, CommandReport& report)
{
    waitFor(reply);
    if (reply.isError()) {
        report.problems.append(unreachable(reply.error()));
        return false;
    }
    return true;
}

void listItems(Ephemora1Proxy& proxy, CommandReport& report)
{
    const QDBusPendingReply<QList<QVariantMap>> reply = proxy.List();
    if (answered(reply, report)) {
        for (const QVariantMap& map : reply.value()) {
            report.items.append(CommandMessages::itemFromMap(map));
        }
    }
}

void listRecords(Ephemora1Proxy& proxy, CommandReport& report)
{
    const QDBusPendingReply<QList<QVariantMap>> reply = proxy.Recovery();
    if (answered(reply, report)) {
        for (const QVariantMap& map : reply.value()) {
            report.records.append(CommandMessages::recordFromMap(map));
        }
    }
}

void readStatus(Ephemora1Proxy& proxy, CommandReport& report)
{
    const QDBusPendingReply<QVariantMap> reply = proxy.Status();
    if (answered(reply, report)) {
        report.status = CommandMessages::statusFromMap(reply.value());
        report.status.running = true;
    }
}

void pauseCountdowns(Ephemora1Proxy& proxy, CommandReport& report)
{
    answered(proxy.Pause(), report);
}

void resumeCountdowns(Ephemora1Proxy& proxy, CommandReport& report)
{
    answered(proxy.Resume(), report);
}

QStringList addedPath(const QDBusPendingCall& call)
{
    return {QDBusPendingReply<QString>(call).value()};
}

QStringList restoredPaths(const QDBusPendingCall& call)
{
    return QDBusPendingReply<QStringList>(call).value();
}

// The actions without paths: one call, its answer read into the report.
struct WholeCall {
    CommandAction action;
    void (*run)(Ephemora1Proxy& proxy, CommandReport& report);
};

// The actions on paths: one call per path, each answer an outcome.
struct PathCall {
    CommandAction action;
    QDBusPendingCall (*send)(Ephemora1Proxy& proxy, const QString& path, uint minutes);
    // What a done call answers besides itself: where the path went; none for most.
    QStringList (*results)(const QDBusPendingCall& call) = nullptr;
    bool movesFiles = false;
};

const std::array<WholeCall, 5> wholeCalls{{
    {CommandAction::List, listItems},
    {CommandAction::Recovery, listRecords},
    {CommandAction::Status, readStatus},
    {CommandAction::Pause, pauseCountdowns},
    {CommandAction::Resume, resumeCountdowns},
}};

const std::array<PathCall, 7> pathCalls{{
    {CommandAction::Add,
     [](Ephemora1Proxy& proxy, const QString& path, uint minutes) -> QDBusPendingCall {
         return proxy.Add(path, minutes);
     },
     addedPath},
    {CommandAction::Lock,
     [](Ephemora1Proxy& proxy, const QString& path, uint) -> QDBusPendingCall {
         return proxy.Lock(path);
     }},
    {CommandAction::Unlock,
     [](Ephemora1Proxy& proxy, const QString& path, uint) -> QDBusPendingCall {
         return proxy.Unlock(path);
     }},
    {CommandAction::Retime,
     [](Ephemora1Proxy& proxy, const QString& path, uint minutes) -> QDBusPendingCall {
         return proxy.Retime(path, minutes);
     }},
    {CommandAction::Remove,
     [](Ephemora1Proxy& proxy, const QString& path, uint) -> QDBusPendingCall {
         return proxy.Remove(path);
     }},
    {CommandAction::DeleteNow,
     [](Ephemora1Proxy& proxy, const QString& path, uint) -> QDBusPendingCall {
         return proxy.DeleteNow(path);
     },
     nullptr, true},
    {CommandAction::Restore,
     [](Ephemora1Proxy& proxy, const QString& path, uint) -> QDBusPendingCall {
         return proxy.Restore(path);
     },
     restoredPaths, true},
}};

void runPerPath(Ephemora1Proxy& proxy, const PathCall& call, const CommandRequest& request,
                CommandReport& report)
{
    const uint minutes =
        uint(std::clamp<qint64>(request.minutes.value_or(0), 0, std::numeric_limits<uint>::max()));
    proxy.setTimeout(call.movesFiles ? noTimeout : -1);
    QList<QDBusPendingCall> calls;
    calls.reserve(request.paths.size());
    for (const QString& path : request.paths) {
        calls.append(call.send(proxy, path, minutes));
    }
    for (qsizetype i = 0; i < calls.size(); ++i) {
        waitFor(calls.at(i));
        PathOutcome outcome = outcomeOf(request.paths.at(i), calls.at(i));
        if (outcome.ok() && call.results) {
            outcome.results = call.results(calls.at(i));
        }
        report.outcomes.append(std::move(outcome));
    }
    proxy.setTimeout(-1);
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
    for (const WholeCall& call : wholeCalls) {
        if (call.action == request.action) {
            call.run(*m_proxy, report);
            return report;
        }
    }
    for (const PathCall& call : pathCalls) {
        if (call.action == request.action) {
            runPerPath(*m_proxy, call, request, report);
            return report;
        }
    }
    return report;
}
