// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/ColorScheme.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

// The desktop's light or dark preference as the desktop portal tells it (the
// org.freedesktop.appearance color-scheme setting): the way GNOME's dark style and Plasma's
// colour schemes reach a Qt 6.4 program that has no platform theme of theirs.
class PortalColorScheme : public QObject {
    Q_OBJECT
public:
    static constexpr auto service = "org.freedesktop.portal.Desktop";
    static constexpr auto path = "/org/freedesktop/portal/desktop";
    static constexpr auto interfaceName = "org.freedesktop.portal.Settings";

    explicit PortalColorScheme(const QDBusConnection& connection = QDBusConnection::sessionBus(),
                               QObject* parent = nullptr);

    // Listens for changes and asks once; the answer comes later, through changed().
    void start();
    ColorScheme scheme() const { return m_scheme; }

    // The setting's value as the portal sends it, wrapped in variants or not.
    static ColorScheme fromValue(const QVariant& value);

signals:
    void changed(ColorScheme scheme);

private slots:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void setScheme(ColorScheme scheme);

    QDBusConnection m_connection;
    ColorScheme m_scheme = ColorScheme::NoPreference;
    bool m_heardChange = false;
};
