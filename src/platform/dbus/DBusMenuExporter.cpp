// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dbus/DBusMenuExporter.h"

#include <QAction>
#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QGuiApplication>
#include <QMetaObject>

using namespace Qt::Literals::StringLiterals;

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayout& layout)
{
    argument.beginStructure();
    argument << layout.id << layout.properties;
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const DBusMenuLayout& child : layout.children) {
        argument << QDBusVariant(QVariant::fromValue(child));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayout& layout)
{
    argument.beginStructure();
    argument >> layout.id >> layout.properties;
    layout.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        layout.children.append(qdbus_cast<DBusMenuLayout>(child.variant()));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItem& item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItem& item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemKeys& keys)
{
    argument.beginStructure();
    argument << keys.id << keys.names;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemKeys& keys)
{
    argument.beginStructure();
    argument >> keys.id >> keys.names;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event)
{
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

namespace {

// Qt marks the access key with "&" ("&&" for the sign itself), the protocol with "_" ("__").
QString protocolLabel(const QString& text)
{
    QString label;
    label.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'&' && i + 1 < text.size()) {
            ++i;
            label += text.at(i) == u'&' ? u"&"_s : u"_"_s + text.at(i);
        } else if (c == u'_') {
            label += u"__"_s;
        } else {
            label += c;
        }
    }
    return label;
}

QVariantMap only(const QVariantMap& properties, const QStringList& names)
{
    if (names.isEmpty()) {
        return properties;
    }
    QVariantMap kept;
    for (const QString& name : names) {
        const auto found = properties.constFind(name);
        if (found != properties.constEnd()) {
            kept.insert(name, found.value());
        }
    }
    return kept;
}

const QString unknownItem = u"org.freedesktop.DBus.Error.InvalidArgs"_s;

} // namespace

// The com.canonical.dbusmenu interface of the menu's object.
// Errors go out through the menu object: Qt D-Bus gives the call's context to an adaptor's
// parent.
class DBusMenuAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    explicit DBusMenuAdaptor(DBusMenuExporter* menu)
        : QDBusAbstractAdaptor(menu)
        , m_menu(menu)
    {
        connect(menu, &DBusMenuExporter::layoutUpdated, this, &DBusMenuAdaptor::LayoutUpdated);
    }

    uint version() const { return 3; }
    QString textDirection() const { return QGuiApplication::isRightToLeft() ? u"rtl"_s : u"ltr"_s; }
    QString status() const { return u"normal"_s; }
    QStringList iconThemePath() const { return {}; }

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   DBusMenuLayout& layout)
    {
        bool found = false;
        layout = m_menu->layout(parentId, recursionDepth, propertyNames, &found);
        if (!found) {
            m_menu->sendErrorReply(unknownItem, u"No menu entry %1"_s.arg(parentId));
        }
        return m_menu->revision();
    }

    DBusMenuItems GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames)
    {
        DBusMenuItems items;
        for (const int id : ids) {
            bool found = false;
            const DBusMenuLayout entry = m_menu->layout(id, 0, propertyNames, &found);
            if (found) {
                items.append({entry.id, entry.properties});
            }
        }
        return items;
    }

    QDBusVariant GetProperty(int id, const QString& name)
    {
        bool found = false;
        const DBusMenuLayout entry = m_menu->layout(id, 0, {name}, &found);
        if (!found || !entry.properties.contains(name)) {
            m_menu->sendErrorReply(unknownItem,
                                   u"No property %1 on menu entry %2"_s.arg(name).arg(id));
            return QDBusVariant(QVariant(0));
        }
        return QDBusVariant(entry.properties.value(name));
    }

    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp)
    {
        Q_UNUSED(data);
        Q_UNUSED(timestamp);
        if (eventId == u"clicked"_s) {
            m_menu->activate(id);
        }
    }

    QList<int> EventGroup(const DBusMenuEvents& events)
    {
        QList<int> unknown;
        for (const DBusMenuEvent& event : events) {
            if (!m_menu->actionOf(event.id)) {
                unknown.append(event.id);
            } else if (event.eventId == u"clicked"_s) {
                m_menu->activate(event.id);
            }
        }
        return unknown;
    }

    // The menu is always up to date: nothing to prepare before it opens.
    bool AboutToShow(int id)
    {
        Q_UNUSED(id);
        return false;
    }

    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors)
    {
        Q_UNUSED(ids);
        idErrors.clear();
        return {};
    }

signals:
    void ItemsPropertiesUpdated(const DBusMenuItems& updatedProps,
                                const DBusMenuItemKeysList& removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    DBusMenuExporter* m_menu;
};

void DBusMenuExporter::registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<DBusMenuLayout>();
        qDBusRegisterMetaType<DBusMenuItem>();
        qDBusRegisterMetaType<DBusMenuItems>();
        qDBusRegisterMetaType<DBusMenuItemKeys>();
        qDBusRegisterMetaType<DBusMenuItemKeysList>();
        qDBusRegisterMetaType<DBusMenuEvent>();
        qDBusRegisterMetaType<DBusMenuEvents>();
        // The lists go by these names in the adaptor's signatures.
        qRegisterMetaType<DBusMenuItems>("DBusMenuItems");
        qRegisterMetaType<DBusMenuItemKeysList>("DBusMenuItemKeysList");
        qRegisterMetaType<DBusMenuEvents>("DBusMenuEvents");
        return true;
    }();
    Q_UNUSED(registered);
}

DBusMenuExporter::DBusMenuExporter(QString objectPath, Actions actions,
                                   const QDBusConnection& connection, QObject* parent)
    : QObject(parent)
    , m_objectPath(std::move(objectPath))
    , m_actions(std::move(actions))
    , m_connection(connection)
{
    registerTypes();
    new DBusMenuAdaptor(this);
    for (QAction* action : this->actions()) {
        watch(action);
    }
}

DBusMenuExporter::~DBusMenuExporter()
{
    if (m_started) {
        m_connection.unregisterObject(m_objectPath);
    }
}

bool DBusMenuExporter::start()
{
    if (!m_started) {
        m_started =
            m_connection.registerObject(m_objectPath, this, QDBusConnection::ExportAdaptors);
    }
    return m_started;
}

QList<QAction*> DBusMenuExporter::actions() const
{
    return m_actions ? m_actions() : QList<QAction*>();
}

int DBusMenuExporter::idOf(QAction* action)
{
    const auto known = m_ids.constFind(action);
    if (known != m_ids.constEnd()) {
        return known.value();
    }
    // Ids are never reused: a host may still hold one of an action that is gone.
    const int id = m_nextId++;
    m_ids.insert(action, id);
    m_byId.insert(id, action);
    watch(action);
    return id;
}

QAction* DBusMenuExporter::actionOf(int id) const
{
    QAction* action = m_byId.value(id);
    return action && actions().contains(action) ? action : nullptr;
}

void DBusMenuExporter::watch(QAction* action)
{
    if (!action->property("ephemoraDBusMenuWatched").toBool()) {
        action->setProperty("ephemoraDBusMenuWatched", true);
        connect(action, &QAction::changed, this, &DBusMenuExporter::changed);
    }
}

void DBusMenuExporter::changed()
{
    // Several changes at once reach the hosts as one.
    if (m_changeQueued) {
        return;
    }
    m_changeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_changeQueued = false;
            ++m_revision;
            emit layoutUpdated(m_revision, 0);
        },
        Qt::QueuedConnection);
}

QVariantMap DBusMenuExporter::propertiesOf(QAction* action) const
{
    QVariantMap properties;
    if (action->isSeparator()) {
        properties.insert(u"type"_s, u"separator"_s);
    } else {
        properties.insert(u"label"_s, protocolLabel(action->text()));
    }
    // The protocol's defaults (enabled, visible) are left out, as hosts expect.
    if (!action->isEnabled()) {
        properties.insert(u"enabled"_s, false);
    }
    if (!action->isVisible()) {
        properties.insert(u"visible"_s, false);
    }
    if (action->isCheckable()) {
        properties.insert(u"toggle-type"_s, u"checkmark"_s);
        properties.insert(u"toggle-state"_s, action->isChecked() ? 1 : 0);
    }
    return properties;
}

DBusMenuLayout DBusMenuExporter::layout(int parentId, int depth, const QStringList& names,
                                        bool* found)
{
    *found = true;
    if (parentId == 0) {
        DBusMenuLayout root{0, only({{u"children-display"_s, u"submenu"_s}}, names), {}};
        if (depth != 0) {
            for (QAction* action : actions()) {
                root.children.append({idOf(action), only(propertiesOf(action), names), {}});
            }
        }
        return root;
    }
    QAction* action = actionOf(parentId);
    if (!action) {
        *found = false;
        return {};
    }
    return {parentId, only(propertiesOf(action), names), {}};
}

void DBusMenuExporter::activate(int id)
{
    // After the answer: what the action does (a window that opens) must not hold up the host.
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            QAction* action = actionOf(id);
            if (action && action->isEnabled() && !action->isSeparator()) {
                action->trigger();
            }
        },
        Qt::QueuedConnection);
}

#include "DBusMenuExporter.moc"
