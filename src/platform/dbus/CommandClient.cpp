// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dbus/CommandClient.h"

#include "Ephemora1Proxy.h"
#include "platform/dbus/CommandMessages.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QEventLoop>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <optional>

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

// The actions without paths: one call, its answer read into the report.
struct WholeCall {
    CommandAction action;
    void (*run)(Ephemora1Proxy& proxy, CommandReport& report);
};

const std::array<WholeCall, 5> wholeCalls{{
    {CommandAction::List, listItems},
    {CommandAction::Recovery, listRecords},
    {CommandAction::Status, readStatus},
    {CommandAction::Pause, pauseCountdowns},
    {CommandAction::Resume, resumeCountdowns},
}};

// The bus's errors that say the call never reached the program's work: nothing was done.
bool neverDelivered(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::InvalidArgs:
    case QDBusError::AccessDenied:
    case QDBusError::InvalidSignature:
        return true;
    default:
        return false;
    }
}

// How long a call on paths may take before the program counts as gone. One that moves files
// takes as long as the files do; the others cost little per path, and the program answers
// once for all of them.
int timeoutFor(const CommandRequest& request)
{
    if (request.action == CommandAction::DeleteNow || request.action == CommandAction::Restore) {
        return noTimeout;
    }
    constexpr qint64 baseMs = 25'000;
    constexpr qint64 perPathMs = 10;
    return int(std::min<qint64>(baseMs + perPathMs * request.paths.size(), noTimeout));
}

// Every path is in one call, so that the list changes once and no later path waits behind a
// timeout of its own.
void runOnPaths(Ephemora1Proxy& proxy, const CommandRequest& request, CommandReport& report)
{
    const uint minutes =
        uint(std::clamp<qint64>(request.minutes.value_or(0), 0, std::numeric_limits<uint>::max()));
    proxy.setTimeout(timeoutFor(request));
    const QDBusPendingReply<QList<PathAnswer>> reply =
        proxy.Apply(CommandMessages::methodName(request.action), request.paths, minutes);
    waitFor(reply);
    proxy.setTimeout(-1);
    const QList<PathAnswer> answers = reply.isError() ? QList<PathAnswer>() : reply.value();
    report.outcomes.reserve(request.paths.size());
    for (qsizetype i = 0; i < request.paths.size(); ++i) {
        if (i < answers.size()) {
            report.outcomes.append(CommandMessages::outcomeOf(request.paths.at(i), answers.at(i)));
            continue;
        }
        PathOutcome outcome;
        outcome.path = request.paths.at(i);
        // No answer is not "nothing done": the program may have done it before it went quiet.
        outcome.status =
            reply.isError() && neverDelivered(reply.error()) ? Status::Failed : Status::Unanswered;
        outcome.reason = reply.isError() ? reply.error().message()
                                         : u"the answer named fewer paths than were asked"_s;
        report.outcomes.append(std::move(outcome));
    }
}

// The whole of a file the program handed over, from its start; nothing when it cannot be read.
std::optional<QByteArray> readHandedFile(const QDBusUnixFileDescriptor& file)
{
    struct stat info = {};
    if (!file.isValid() || ::fstat(file.fileDescriptor(), &info) != 0) {
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(file.fileDescriptor(), bytes.data() + done,
                                  std::size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return std::nullopt;
        }
        done += n;
    }
    return bytes;
}

// The list in JSON: in a file handed over where the bus can, so that it does not hold up the
// bus, else in the answer itself (also from a program that does not offer the file).
void listItemsAsJson(Ephemora1Proxy& proxy, CommandReport& report)
{
    if (proxy.connection().connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing) {
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = proxy.ListJsonFile();
        waitFor(reply);
        if (!reply.isError()) {
            if (std::optional<QByteArray> json = readHandedFile(reply.value())) {
                report.itemsJson = std::move(*json);
                return;
            }
        } else if (reply.error().type() != QDBusError::UnknownMethod) {
            report.problems.append(unreachable(reply.error()));
            return;
        }
    }
    const QDBusPendingReply<QByteArray> reply = proxy.ListJson();
    if (answered(reply, report)) {
        report.itemsJson = reply.value();
    }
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

CommandReport CommandClient::run(const CommandRequest& request, bool itemsAsJson)
{
    CommandReport report;
    if (request.action == CommandAction::List && itemsAsJson) {
        listItemsAsJson(*m_proxy, report);
        return report;
    }
    for (const WholeCall& call : wholeCalls) {
        if (call.action == request.action) {
            call.run(*m_proxy, report);
            return report;
        }
    }
    if (CommandActions::takesPaths(request.action)) {
        runOnPaths(*m_proxy, request, report);
    }
    return report;
}
