// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/shortcut/UnavailableGlobalShortcut.h"

#include "core/base/Log.h"

using namespace Qt::Literals::StringLiterals;

UnavailableGlobalShortcut::UnavailableGlobalShortcut(QString reason)
    : m_reason(std::move(reason))
{
}

void UnavailableGlobalShortcut::take()
{
    setStatus(Status::Unavailable);
    if (m_logged) {
        return;
    }
    m_logged = true;
    Log::write(u"Ephemora hot key unavailable: "_s + m_reason);
}
