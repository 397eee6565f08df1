// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QKeySequence>
#include <QObject>

// The key equivalents of the status menu, Ctrl+, (Preferences) and Ctrl+Q (Quit), in every
// window of the program: the panel, Preferences, the time editor, the file dialogs and the menus
// themselves. Installed as an event filter on the application, it sees each key press first.
class ApplicationShortcuts : public QObject {
    Q_OBJECT
public:
    static QKeySequence preferences() { return QKeySequence(Qt::CTRL | Qt::Key_Comma); }
    static QKeySequence quit() { return QKeySequence(Qt::CTRL | Qt::Key_Q); }

    explicit ApplicationShortcuts(QObject* parent = nullptr);

    // Starts watching the application's key presses.
    void install();

signals:
    void preferencesRequested();
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
