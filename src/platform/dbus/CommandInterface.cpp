// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dbus/CommandInterface.h"

#include "Ephemora1Adaptor.h"
#include "core/commands/CommandJson.h"
#include "core/commands/ItemCommands.h"
#include "core/engine/EphemoraStore.h"
#include "core/files/Fd.h"
#include "core/files/FileSystem.h"
#include "platform/dbus/CommandMessages.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/mman.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

CommandInterface::Call::Call(QDBusConnection connection, QDBusMessage message)
    : m_connection(std::move(connection))
    , m_message(std::move(message))
{
}

void CommandInterface::Call::reply(const QVariantList& arguments) const
{
    QDBusMessage reply = m_message.createReply(arguments);
    m_connection.send(reply);
}

void CommandInterface::Call::answer(const PathOutcome& outcome, const QVariantList& arguments) const
{
    if (outcome.ok()) {
        reply(arguments);
        return;
    }
    m_connection.send(m_message.createErrorReply(CommandMessages::errorName(outcome.status),
                                                 CommandMessages::errorMessage(outcome)));
}

CommandInterface::CommandInterface(QString dataFolder, QObject* parent)
    : QObject(parent)
    , m_dataFolder(std::move(dataFolder))
{
    CommandMessages::registerTypes();
    new Ephemora1Adaptor(this);
    m_itemsChanged.setSingleShot(true);
    m_itemsChanged.setInterval(0);
    connect(&m_itemsChanged, &QTimer::timeout, this, &CommandInterface::ItemsChanged);
}

CommandInterface::~CommandInterface()
{
    if (m_exported) {
        m_connection.unregisterObject(QLatin1String(CommandMessages::objectPath));
    }
}

bool CommandInterface::exportOn(const QDBusConnection& connection)
{
    if (m_exported || !connection.isConnected()) {
        return m_exported;
    }
    m_connection = connection;
    m_exported = m_connection.registerObject(QLatin1String(CommandMessages::objectPath), this,
                                             QDBusConnection::ExportAdaptors);
    return m_exported;
}

void CommandInterface::attach(EphemoraStore& store)
{
    m_store = &store;
    m_commands = std::make_unique<ItemCommands>(store);
    const ItemList* list = &store.list();
    for (const auto signal : {&ItemList::rowsInserted, &ItemList::rowsRemoved}) {
        connect(list, signal, this, &CommandInterface::noteItemsChanged);
    }
    connect(list, &ItemList::dataChanged, this, &CommandInterface::noteItemsChanged);
    connect(list, &ItemList::modelReset, this, &CommandInterface::noteItemsChanged);
    for (const std::function<void()>& waiting : std::exchange(m_waiting, {})) {
        waiting();
    }
}

void CommandInterface::noteItemsChanged()
{
    if (!m_itemsChanged.isActive()) {
        m_itemsChanged.start();
    }
}

void CommandInterface::handle(Work work)
{
    setDelayedReply(true);
    Call call(connection(), message());
    if (m_commands && m_store) {
        work(*m_commands, call);
        return;
    }
    m_waiting.append([this, work = std::move(work), call] {
        if (m_commands) {
            work(*m_commands, call);
        }
    });
}

QString CommandInterface::Add(const QString& path, uint minutes)
{
    handle([path, minutes](ItemCommands& commands, const Call& call) {
        const std::optional<qint64> lifespan =
            minutes == 0 ? std::nullopt : std::optional<qint64>(minutes);
        const PathOutcome outcome = commands.add(path, lifespan);
        call.answer(outcome, {outcome.results.value(0)});
    });
    return {};
}

QList<QVariantMap> CommandInterface::List()
{
    handle([](ItemCommands& commands, const Call& call) {
        QList<QVariantMap> items;
        for (const ListedItem& item : commands.list()) {
            items.append(CommandMessages::toMap(item));
        }
        call.reply({QVariant::fromValue(items)});
    });
    return {};
}

namespace {

// A file in memory holding bytes, sealed so that no one changes it once it is handed out.
Fd sealedFile(const QByteArray& bytes)
{
    Fd file(::memfd_create("ephemora-list", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!file.valid()) {
        return file;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(file.get(), bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return Fd();
        }
        done += n;
    }
    if (::fcntl(file.get(), F_ADD_SEALS,
                F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        return Fd();
    }
    return file;
}

} // namespace

void CommandInterface::answerWithJson(JsonAnswer answer)
{
    handle([answer = std::move(answer)](ItemCommands& commands, const Call& call) {
        QThreadPool::globalInstance()->start([list = commands.listLater(), call, answer] {
            PathOutcome outcome;
            QVariantList arguments = answer(CommandJson::encodeItems(list()), outcome);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [call, outcome, arguments = std::move(arguments)] {
                    call.answer(outcome, arguments);
                },
                Qt::QueuedConnection);
        });
    });
}

QByteArray CommandInterface::ListJson()
{
    answerWithJson([](const QByteArray& json, PathOutcome&) { return QVariantList{json}; });
    return {};
}

QDBusUnixFileDescriptor CommandInterface::ListJsonFile()
{
    answerWithJson([](const QByteArray& json, PathOutcome& outcome) {
        const Fd file = sealedFile(json);
        if (!file.valid()) {
            outcome.status = PathOutcome::Status::Failed;
            outcome.reason = FsResult::failure(errno).message();
            return QVariantList();
        }
        // The descriptor is copied: the reply owns its own.
        return QVariantList{QVariant::fromValue(QDBusUnixFileDescriptor(file.get()))};
    });
    return {};
}

void CommandInterface::Lock(const QString& path)
{
    handle([path](ItemCommands& commands, const Call& call) { call.answer(commands.lock(path)); });
}

void CommandInterface::Unlock(const QString& path)
{
    handle(
        [path](ItemCommands& commands, const Call& call) { call.answer(commands.unlock(path)); });
}

void CommandInterface::Retime(const QString& path, uint minutes)
{
    handle([path, minutes](ItemCommands& commands, const Call& call) {
        call.answer(commands.retime(path, minutes));
    });
}

void CommandInterface::Remove(const QString& path)
{
    handle(
        [path](ItemCommands& commands, const Call& call) { call.answer(commands.remove(path)); });
}

void CommandInterface::DeleteNow(const QString& path)
{
    handle([path](ItemCommands& commands, const Call& call) {
        commands.deleteNow(path, [call](const PathOutcome& outcome) { call.answer(outcome); });
    });
}

void CommandInterface::Pause()
{
    handle([](ItemCommands& commands, const Call& call) {
        commands.setPaused(true);
        call.reply();
    });
}

void CommandInterface::Resume()
{
    handle([](ItemCommands& commands, const Call& call) {
        commands.setPaused(false);
        call.reply();
    });
}

QVariantMap CommandInterface::Status()
{
    handle([](ItemCommands& commands, const Call& call) {
        call.reply({CommandMessages::toMap(commands.status())});
    });
    return {};
}

QList<QVariantMap> CommandInterface::Recovery()
{
    handle([](ItemCommands& commands, const Call& call) {
        QList<QVariantMap> records;
        for (const ListedRecord& record : commands.recovery()) {
            records.append(CommandMessages::toMap(record));
        }
        call.reply({QVariant::fromValue(records)});
    });
    return {};
}

QStringList CommandInterface::Restore(const QString& path)
{
    handle([path](ItemCommands& commands, const Call& call) {
        commands.restore(
            path, [call](const PathOutcome& outcome) { call.answer(outcome, {outcome.results}); });
    });
    return {};
}

QList<PathAnswer> CommandInterface::Apply(const QString& method, const QStringList& paths,
                                          uint minutes)
{
    const std::optional<CommandAction> action = CommandMessages::actionOfMethod(method);
    if (!action) {
        sendErrorReply(QDBusError::InvalidArgs, u"no method on paths is called "_s + method);
        return {};
    }
    CommandRequest request;
    request.action = *action;
    request.paths = paths;
    // As Add takes it: 0 lets the rules decide.
    if (minutes != 0 || *action != CommandAction::Add) {
        request.minutes = minutes;
    }
    handle([request](ItemCommands& commands, const Call& call) {
        commands.run(request, [call](const CommandReport& report) {
            QList<PathAnswer> answers;
            answers.reserve(report.outcomes.size());
            for (const PathOutcome& outcome : report.outcomes) {
                answers.append(CommandMessages::toAnswer(outcome));
            }
            call.reply({QVariant::fromValue(answers)});
        });
    });
    return {};
}
