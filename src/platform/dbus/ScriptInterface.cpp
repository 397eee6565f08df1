// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dbus/ScriptInterface.h"

#include "Ephemora1Adaptor.h"
#include "core/commands/ItemCommands.h"
#include "core/engine/EphemoraStore.h"
#include "platform/dbus/ScriptMessages.h"

using namespace Qt::Literals::StringLiterals;

ScriptInterface::Call::Call(QDBusConnection connection, QDBusMessage message)
    : m_connection(std::move(connection))
    , m_message(std::move(message))
{
}

void ScriptInterface::Call::reply(const QVariantList& arguments) const
{
    QDBusMessage reply = m_message.createReply(arguments);
    m_connection.send(reply);
}

void ScriptInterface::Call::answer(const PathOutcome& outcome, const QVariantList& arguments) const
{
    if (outcome.ok()) {
        reply(arguments);
        return;
    }
    m_connection.send(m_message.createErrorReply(ScriptMessages::errorName(outcome.status),
                                                 ScriptMessages::errorMessage(outcome)));
}

ScriptInterface::ScriptInterface(QString dataFolder, QObject* parent)
    : QObject(parent)
    , m_dataFolder(std::move(dataFolder))
{
    ScriptMessages::registerTypes();
    new Ephemora1Adaptor(this);
    m_itemsChanged.setSingleShot(true);
    m_itemsChanged.setInterval(0);
    connect(&m_itemsChanged, &QTimer::timeout, this, &ScriptInterface::ItemsChanged);
}

ScriptInterface::~ScriptInterface()
{
    if (m_exported) {
        m_connection.unregisterObject(QLatin1String(ScriptMessages::objectPath));
    }
}

bool ScriptInterface::exportOn(const QDBusConnection& connection)
{
    if (m_exported || !connection.isConnected()) {
        return m_exported;
    }
    m_connection = connection;
    m_exported = m_connection.registerObject(QLatin1String(ScriptMessages::objectPath), this,
                                             QDBusConnection::ExportAdaptors);
    return m_exported;
}

void ScriptInterface::attach(EphemoraStore& store)
{
    m_store = &store;
    m_commands = std::make_unique<ItemCommands>(store);
    const ItemList* list = &store.list();
    for (const auto signal : {&ItemList::rowsInserted, &ItemList::rowsRemoved}) {
        connect(list, signal, this, &ScriptInterface::noteItemsChanged);
    }
    connect(list, &ItemList::dataChanged, this, &ScriptInterface::noteItemsChanged);
    connect(list, &ItemList::modelReset, this, &ScriptInterface::noteItemsChanged);
    for (const std::function<void()>& waiting : std::exchange(m_waiting, {})) {
        waiting();
    }
}

void ScriptInterface::noteItemsChanged()
{
    if (!m_itemsChanged.isActive()) {
        m_itemsChanged.start();
    }
}

void ScriptInterface::handle(Work work)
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

QString ScriptInterface::Add(const QString& path, uint minutes)
{
    handle([path, minutes](ItemCommands& commands, const Call& call) {
        const std::optional<qint64> lifespan =
            minutes == 0 ? std::nullopt : std::optional<qint64>(minutes);
        const PathOutcome outcome = commands.add(path, lifespan);
        call.answer(outcome, {outcome.results.value(0)});
    });
    return {};
}

QList<QVariantMap> ScriptInterface::List()
{
    handle([](ItemCommands& commands, const Call& call) {
        QList<QVariantMap> items;
        for (const ListedItem& item : commands.list()) {
            items.append(ScriptMessages::toMap(item));
        }
        call.reply({QVariant::fromValue(items)});
    });
    return {};
}

void ScriptInterface::Lock(const QString& path)
{
    handle([path](ItemCommands& commands, const Call& call) { call.answer(commands.lock(path)); });
}

void ScriptInterface::Unlock(const QString& path)
{
    handle(
        [path](ItemCommands& commands, const Call& call) { call.answer(commands.unlock(path)); });
}

void ScriptInterface::Retime(const QString& path, uint minutes)
{
    handle([path, minutes](ItemCommands& commands, const Call& call) {
        call.answer(commands.retime(path, minutes));
    });
}

void ScriptInterface::Remove(const QString& path)
{
    handle(
        [path](ItemCommands& commands, const Call& call) { call.answer(commands.remove(path)); });
}

void ScriptInterface::DeleteNow(const QString& path)
{
    handle([path](ItemCommands& commands, const Call& call) {
        commands.deleteNow(path, [call](const PathOutcome& outcome) { call.answer(outcome); });
    });
}

void ScriptInterface::Pause()
{
    handle([](ItemCommands& commands, const Call& call) {
        commands.setPaused(true);
        call.reply();
    });
}

void ScriptInterface::Resume()
{
    handle([](ItemCommands& commands, const Call& call) {
        commands.setPaused(false);
        call.reply();
    });
}

QVariantMap ScriptInterface::Status()
{
    handle([](ItemCommands& commands, const Call& call) {
        call.reply({ScriptMessages::toMap(commands.status())});
    });
    return {};
}

QList<QVariantMap> ScriptInterface::Recovery()
{
    handle([](ItemCommands& commands, const Call& call) {
        QList<QVariantMap> records;
        for (const ListedRecord& record : commands.recovery()) {
            records.append(ScriptMessages::toMap(record));
        }
        call.reply({QVariant::fromValue(records)});
    });
    return {};
}

QStringList ScriptInterface::Restore(const QString& path)
{
    handle([path](ItemCommands& commands, const Call& call) {
        commands.restore(
            path, [call](const PathOutcome& outcome) { call.answer(outcome, {outcome.results}); });
    });
    return {};
}
