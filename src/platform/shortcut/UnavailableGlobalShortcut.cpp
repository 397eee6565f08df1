#include "platform/shortcut/UnavailableGlobalShortcut.h"

#include "core/desktop/Log.h"

using namespace Qt::Literals::StringLiterals;

UnavailableGlobalShortcut::UnavailableGlobalShortcut(QString reason)
    : m_reason(std::move(reason))
{
}

void UnavailableGlobalShortcut::take()
{
    if (m_logged) {
        return;
    }
    m_logged = true;
    Log::write(u"Ephemora hot key unavailable: "_s + m_reason);
}
