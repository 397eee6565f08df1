// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/shortcut/GlobalShortcut.h"

#include <QDBusConnection>
#include <QStringList>

// Meta+Shift+Y through KDE's global accelerator service (org.kde.kglobalaccel), which Plasma
// runs on Wayland and X11 alike. Every call is asynchronous. Meta+Shift+Y is registered as the
// action's default; the user may give the action another key (or none) in the desktop's
// settings, and that key is kept at every later start and is the one that fires.
class KGlobalAccelShortcut final : public GlobalShortcut {
    Q_OBJECT
public:
    static constexpr auto service = "org.kde.kglobalaccel";
    static constexpr auto path = "/kglobalaccel";
    static constexpr auto interfaceName = "org.kde.KGlobalAccel";
    static constexpr auto componentInterface = "org.kde.kglobalaccel.Component";
    static constexpr auto actionName = "add-selection";

    KGlobalAccelShortcut(const QDBusConnection& connection, Handler handler,
                         QObject* parent = nullptr);
    ~KGlobalAccelShortcut() override;

    void take() override;
    void release() override;
    Backend backend() const override { return Backend::KdeGlobalShortcuts; }

    // Whether the service has answered: it has named the component that reports the presses.
    bool hasAnswered() const { return status() == Status::Taken; }

private slots:
    void handlePressed(const QString& component, const QString& action, qlonglong timestamp);

private:
    QStringList actionId() const;
    bool startListening();
    void stopListening();

    QDBusConnection m_connection;
    bool m_taken = false;
    // Answers to an earlier take() are ignored.
    quint64 m_generation = 0;
    bool m_listening = false;
};
