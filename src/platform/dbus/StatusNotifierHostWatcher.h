// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QStringList>

class QDBusServiceWatcher;

// Tells whether a StatusNotifierItem host (a panel's tray that shows D-Bus tray icons) is on
// the session bus, and whether the watcher lists a tray icon of this process, and when either
// changes. A host may refuse an item it finds lacking (GNOME's AppIndicator extension does), so
// only a listed item is shown. It only listens: the watcher service's own signals and its
// name's owner changes; nothing is polled.
class StatusNotifierHostWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr auto watcherService = "org.kde.StatusNotifierWatcher";
    static constexpr auto watcherPath = "/StatusNotifierWatcher";
    static constexpr auto watcherInterface = "org.kde.StatusNotifierWatcher";

    explicit StatusNotifierHostWatcher(
        const QDBusConnection& connection = QDBusConnection::sessionBus(),
        QObject* parent = nullptr);

    // Starts listening and asks the watcher at once; the answer arrives as a signal.
    void start();
    bool isHostRegistered() const { return m_hostRegistered; }
    // The watcher lists an item of this process (ours or Qt's, on this connection). A watcher
    // that does not say which items it has is taken at its word that a host is there.
    bool listsItemOfThisProcess() const;
    QStringList registeredItems() const { return m_items; }
    // The program that runs the watcher service, as its process names itself ("swaybar",
    // "plasmashell"); empty while unknown. Some hosts show an icon as they get it, uncoloured.
    QString watcherProgram() const { return m_watcherProgram; }
    // Asks the watcher for its list again (after a registration, say).
    void refreshItems();

    // Whether an entry of the watcher's list (as each watcher writes it: the bus name, with the
    // object path after "/" or "@") names the item of the given bus names.
    static bool namesItem(const QString& entry, const QStringList& busNames);

signals:
    void hostRegisteredChanged(bool registered);
    void registeredItemsChanged();
    void watcherProgramChanged(const QString& program);

private slots:
    void onHostRegistered();
    void onHostUnregistered();
    void onItemsChanged();

private:
    void ask();
    // unlisted: the watcher does not say which items it has.
    void setItems(const QStringList& items, bool unlisted);
    void askProcessOf(const QString& uniqueName);
    void askWatcherProgram();
    void setHostRegistered(bool registered);

    QDBusConnection m_connection;
    QDBusServiceWatcher* m_serviceWatcher = nullptr;
    bool m_hostRegistered = false;
    // Answers to an earlier question are dropped once a newer one is out.
    quint64 m_question = 0;
    QStringList m_items;
    // The process behind each unique bus name the list holds (Qt's icon has a connection of
    // its own), as the bus tells it; -1 while asked or unknown.
    QHash<QString, qint64> m_processOf;
    bool m_itemsUnlisted = false;
    QString m_watcherProgram;
    quint64 m_itemsQuestion = 0;
};
