// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointer>
#include <QWidget>

class HotKeyStatus;
class QLabel;
class QLineEdit;
class QPushButton;

// Shown only where the desktop does not give the hot key (sway; GNOME when the user declines
// it): says why, and gives the command that does what the key does, with a button that copies it,
// for the user to bind as a custom shortcut in the desktop's keyboard settings.
class HotKeyHint : public QWidget {
    Q_OBJECT
public:
    // status may be empty: the hint then never shows.
    explicit HotKeyHint(HotKeyStatus* status, QWidget* parent = nullptr);

    // Texts in the language of the moment, and shown or hidden as the status says.
    void refresh();

    // The command to bind. By name when the search path finds this very program, else by
    // its full path, quoted for a shell where it needs it.
    static QString command(const QString& program, const QString& foundOnPath);
    static QString commandForThisProgram();

    QLabel* message() const { return m_message; }
    QLineEdit* commandField() const { return m_command; }
    QPushButton* copyButton() const { return m_copy; }

private:
    QPointer<HotKeyStatus> m_status;
    QLabel* m_message;
    QLineEdit* m_command;
    QPushButton* m_copy;
};
