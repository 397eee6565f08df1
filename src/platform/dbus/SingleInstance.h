// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusPendingCall>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// One instance per user: the first launch owns the application id on the session bus and
// offers org.freedesktop.Application there; a later launch hands its paths, a plain
// activation or one of the actions to that instance instead of starting a second one.
class SingleInstance : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    enum class Role {
        Primary,    // we own the name and answer on it
        Secondary,  // another process owns it
        Standalone, // no session bus: run alone, unreachable
    };

    // Adds the file manager's selection and shows the panel, as the hot key does.
    static constexpr auto addSelectionAction = "add-selection";
    // The actions ActivateAction takes, none with a parameter.
    static QStringList actions();

    // The platform data's key for the desktop's leave to take the focus (Wayland's
    // xdg-activation token); a launcher hands it over in XDG_ACTIVATION_TOKEN.
    static inline const QString activationTokenKey = QStringLiteral("activation-token");
    static QVariantMap platformDataFromEnvironment();

    explicit SingleInstance(QString applicationId,
                            const QDBusConnection& connection = QDBusConnection::sessionBus(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // Offers the interface, then asks for the name without queueing, so that of two launches
    // racing each other exactly one becomes the primary and no call reaches an empty object.
    Role acquire();
    Role role() const { return m_role; }

    const QString& applicationId() const { return m_applicationId; }
    // The object path the desktop derives from the id ("/io/github/x/App").
    static QString objectPath(const QString& applicationId);

    // Open's error when paths were refused as the program's own data; its message names them,
    // one URI a line, so that the launch that handed them over can say which.
    static constexpr auto ownDataError = "io.github.ephemora.Ephemora1.Error.OwnData";
    // For a receiver of openRequested, while it handles it: these paths were refused.
    void refuseAsOwnData(const QStringList& paths) { m_refused += paths; }
    // The paths an Open's error names as refused; empty for any other error.
    static QStringList refusedAsOwnData(const QDBusError& error);

    // FileUris::fromLocalPath of each; a path that has no URI is left out.
    static QStringList urisForPaths(const QStringList& paths);
    // FileUris::localPath of each, and bare absolute paths as they are; the rest is dropped.
    static QStringList pathsForUris(const QStringList& uris);

    // Calls on the instance that owns the name.
    static QDBusPendingCall callOpen(const QDBusConnection& connection,
                                     const QString& applicationId, const QStringList& paths,
                                     const QVariantMap& platformData = {});
    static QDBusPendingCall callActivate(const QDBusConnection& connection,
                                         const QString& applicationId,
                                         const QVariantMap& platformData = {});
    static QDBusPendingCall callActivateAction(const QDBusConnection& connection,
                                               const QString& applicationId,
                                               const QString& actionName,
                                               const QVariantMap& platformData = {});

signals:
    void activateRequested();
    // One of actions(), by name.
    void actionActivated(const QString& actionName);
    // Absolute local paths, in the order they were given.
    void openRequested(const QStringList& paths);

private:
    friend class ApplicationAdaptor;

    QString m_applicationId;
    QDBusConnection m_connection;
    Role m_role = Role::Standalone;
    bool m_objectRegistered = false;
    QStringList m_refused; // by the receivers of the Open being answered
};
