// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>

class QAction;

// One entry of the menu's tree as the protocol carries it: (ia{sv}av), the children wrapped in
// variants.
struct DBusMenuLayout {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayout> children;
};
// (ia{sv}): an entry's properties.
struct DBusMenuItem {
    int id = 0;
    QVariantMap properties;
};
using DBusMenuItems = QList<DBusMenuItem>;
// (ias): the names of properties an entry no longer has.
struct DBusMenuItemKeys {
    int id = 0;
    QStringList names;
};
using DBusMenuItemKeysList = QList<DBusMenuItemKeys>;
// (isvu): one event of a group.
struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using DBusMenuEvents = QList<DBusMenuEvent>;

Q_DECLARE_METATYPE(DBusMenuLayout)
Q_DECLARE_METATYPE(DBusMenuItem)
Q_DECLARE_METATYPE(DBusMenuItemKeys)
Q_DECLARE_METATYPE(DBusMenuEvent)

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayout& layout);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayout& layout);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemKeys& keys);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemKeys& keys);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event);

// A flat menu of actions on the bus as com.canonical.dbusmenu, the menu a StatusNotifierItem
// names in its Menu property. Hosts that draw the menu themselves (GNOME's AppIndicator
// extension, Plasma) read it from here and send a click back, which triggers the action. The
// actions are asked for at every read, so the menu is always the one of the moment.
class DBusMenuExporter : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    using Actions = std::function<QList<QAction*>()>;

    DBusMenuExporter(QString objectPath, Actions actions, const QDBusConnection& connection,
                     QObject* parent = nullptr);
    ~DBusMenuExporter() override;

    // Puts the menu on the bus at its path; false when the bus refuses it.
    bool start();
    QString objectPath() const { return m_objectPath; }
    uint revision() const { return m_revision; }

    // Registers the types of the protocol with Qt D-Bus; safe to call often.
    static void registerTypes();

signals:
    // The entries or their texts changed; hosts read the menu again.
    void layoutUpdated(uint revision, int parent);

private:
    friend class DBusMenuAdaptor;
    QList<QAction*> actions() const;
    // The id the protocol knows an action by; 0 is the root.
    int idOf(QAction* action);
    QAction* actionOf(int id) const;
    QVariantMap propertiesOf(QAction* action) const;
    DBusMenuLayout layout(int parentId, int depth, const QStringList& names, bool* found);
    void activate(int id);
    void watch(QAction* action);
    void changed();

    QString m_objectPath;
    Actions m_actions;
    QDBusConnection m_connection;
    QHash<QAction*, int> m_ids;
    QHash<int, QPointer<QAction>> m_byId;
    int m_nextId = 1;
    uint m_revision = 1;
    bool m_changeQueued = false;
    bool m_started = false;
};
