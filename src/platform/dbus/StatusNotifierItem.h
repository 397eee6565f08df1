// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class DBusMenuExporter;
class QAction;
class QDBusServiceWatcher;

// One image of the icon as the protocol carries it: ARGB32 in network byte order.
struct StatusNotifierPixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using StatusNotifierPixmaps = QList<StatusNotifierPixmap>;

struct StatusNotifierToolTip {
    QString iconName;
    StatusNotifierPixmaps pixmaps;
    QString title;
    QString text;
};

Q_DECLARE_METATYPE(StatusNotifierPixmap)
Q_DECLARE_METATYPE(StatusNotifierToolTip)

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip);

// A tray icon of our own on the session bus (org.kde.StatusNotifierItem), for a
// StatusNotifierItem host that comes after Qt has settled on the X11 tray for this process. Its
// menu is on the bus too (com.canonical.dbusmenu, named by the Menu property), for the hosts
// that draw it themselves and refuse an item without one (GNOME's AppIndicator extension); a
// host may still ask for the menu with ContextMenu, and the owner shows its own at that point.
// It registers with the StatusNotifierWatcher, and again whenever a watcher appears.
class StatusNotifierItem : public QObject {
    Q_OBJECT
public:
    static constexpr auto objectPath = "/StatusNotifierItem";
    static constexpr auto menuPath = "/MenuBar";
    using MenuActions = std::function<QList<QAction*>()>;

    StatusNotifierItem(QString id, QString title, const QIcon& icon,
                       const QDBusConnection& connection = QDBusConnection::sessionBus(),
                       QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // The entries of the menu on the bus; before start().
    void setMenu(MenuActions actions);

    // Puts the item (and its menu) on the bus and tells the watcher, if there is one; false
    // when the bus refuses the object or the name.
    bool start();
    QString serviceName() const { return m_serviceName; }

    QString id() const { return m_id; }
    QString title() const { return m_title; }
    // The tool tip's text under the title; hosts hear of a change.
    QString toolTipText() const { return m_toolTipText; }
    void setToolTipText(const QString& text);
    const StatusNotifierPixmaps& pixmaps() const { return m_pixmaps; }
    // A new drawing of the icon; hosts hear of it.
    void setIcon(const QIcon& icon);

    // The path of the menu on the bus, or none.
    QString menuObjectPath() const;

    // The icon drawn at the sizes panels use.
    static StatusNotifierPixmaps pixmapsOf(const QIcon& icon);

signals:
    // The watcher answered the registration: accepted, or refused (a host that finds the item
    // lacking answers with an error and never shows it).
    void registrationAnswered(bool accepted);
    void toolTipChanged();
    void iconChanged();
    // At the given screen position, as the host reports it.
    void activated(const QPoint& position);
    void contextMenuRequested(const QPoint& position);

private:
    friend class StatusNotifierItemAdaptor;
    void registerWithWatcher();

    QString m_id;
    QString m_title;
    QString m_toolTipText;
    StatusNotifierPixmaps m_pixmaps;
    QDBusConnection m_connection;
    QString m_serviceName;
    QDBusServiceWatcher* m_watcherWatcher = nullptr;
    DBusMenuExporter* m_menu = nullptr;
    bool m_started = false;
};
