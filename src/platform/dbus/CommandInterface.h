// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/dbus/CommandMessages.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>

class EphemoraStore;
class ItemCommands;
struct PathOutcome;

// The running program's interface for scripts, io.github.ephemora.Ephemora1 at
// CommandMessages::objectPath (see io.github.ephemora.Ephemora1.xml). Its adaptor is generated
// from that file and calls the methods below, each of which hands the work to ItemCommands, as
// a command line run on the data folder does.
//
// It goes on the bus before the program asks for its name, so that no call finds the name
// owned and the object missing; calls that come before the store is attached wait for it.
class CommandInterface : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_PROPERTY(QString DataFolder READ dataFolder)
public:
    explicit CommandInterface(QString dataFolder, QObject* parent = nullptr);
    ~CommandInterface() override;

    // Puts the object on the connection; false when the path is taken or there is no bus.
    bool exportOn(const QDBusConnection& connection);
    // The store the calls act on; answers the calls that waited for it.
    void attach(EphemoraStore& store);

    QString dataFolder() const { return m_dataFolder; }

    // The methods of the interface, as the adaptor calls them. Each answers later, with a
    // reply of its own; the value returned here is not sent.
    QString Add(const QString& path, uint minutes);
    QList<QVariantMap> List();
    QByteArray ListJson();
    QDBusUnixFileDescriptor ListJsonFile();
    void Lock(const QString& path);
    void Unlock(const QString& path);
    void Retime(const QString& path, uint minutes);
    void Remove(const QString& path);
    void DeleteNow(const QString& path);
    void Pause();
    void Resume();
    QVariantMap Status();
    QList<QVariantMap> Recovery();
    QStringList Restore(const QString& path);
    QList<PathAnswer> Apply(const QString& method, const QStringList& paths, uint minutes);

signals:
    void ItemsChanged();

private:
    // A call waiting for its answer.
    class Call {
    public:
        Call(QDBusConnection connection, QDBusMessage message);
        void reply(const QVariantList& arguments = {}) const;
        // Done: an empty reply, or the given arguments; otherwise the outcome's error.
        void answer(const PathOutcome& outcome, const QVariantList& arguments = {}) const;

    private:
        QDBusConnection m_connection;
        QDBusMessage m_message;
    };
    using Work = std::function<void(ItemCommands& commands, const Call& call)>;
    // Takes the call over from the adaptor and does the work now, or once a store is attached.
    void handle(Work work);
    // The items' JSON, written on another thread: 100,000 items take longer than the event loop
    // may wait. answer() gets it there, and its reply goes back to this thread to be sent.
    using JsonAnswer = std::function<QVariantList(const QByteArray& json, PathOutcome& outcome)>;
    void answerWithJson(JsonAnswer answer);
    void noteItemsChanged();

    QString m_dataFolder;
    QPointer<EphemoraStore> m_store;
    std::unique_ptr<ItemCommands> m_commands;
    QList<std::function<void()>> m_waiting;
    QDBusConnection m_connection{QString()};
    bool m_exported = false;
    // Many changes in a row (a pass, a long add) make one signal.
    QTimer m_itemsChanged;
};
