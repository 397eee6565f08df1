// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// Whether the desktop lets the program have its global hot key, and through which service.
// The preferences read it to tell the user when no service can take the key.
class HotKeyStatus : public QObject {
    Q_OBJECT
public:
    enum class Backend {
        KdeGlobalShortcuts, // org.kde.kglobalaccel: the key shows in Plasma's Shortcuts settings
        Portal,             // the desktop portal's GlobalShortcuts
        X11Grab,            // a key grab of our own on the X server
        None,               // nothing in this session can take a global key
    };
    enum class State {
        Pending,     // asked for; the desktop has not answered yet
        Taken,       // presses reach the program
        Unavailable, // no backend can take the key
    };
    // What the desktop's service answered when it did not give the key, so that the user is
    // told what happened rather than that nothing could take it.
    enum class Refusal {
        None,           // no answer of that kind: no service, or it failed
        UserDeclined,   // the user declined the key in the desktop's dialogue
        ServiceRefused, // the service turned it down (GNOME 48's, also when the user cancels)
        NotConfirmed,   // the service answered without binding the key
    };

    using QObject::QObject;

    // The backend in use, or the one that was tried and failed; None where none was tried.
    virtual Backend backend() const = 0;
    virtual State state() const = 0;
    // Meaningful while the state is Unavailable; None otherwise.
    virtual Refusal refusal() const = 0;

signals:
    void changed();
};
