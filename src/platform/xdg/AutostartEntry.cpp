// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/xdg/AutostartEntry.h"

#include "core/files/FileSystem.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

AutostartEntry::AutostartEntry(QString configHome, QString applicationId, QString programPath)
    : m_configHome(std::move(configHome))
    , m_applicationId(std::move(applicationId))
    , m_programPath(std::move(programPath))
{
}

QString AutostartEntry::path() const
{
    return m_configHome + u"/autostart/"_s + m_applicationId + u".desktop"_s;
}

bool AutostartEntry::isEnabled() const
{
    // A link counts, even a dangling one: it is the user's entry.
    return FileSystem::exists(path());
}

bool AutostartEntry::enable()
{
    if (isEnabled()) {
        return true;
    }
    // New base folders are private, as the base directory rules ask.
    if (!FileSystem::createDirectories(m_configHome + u"/autostart"_s, 0700).ok()) {
        return false;
    }
    return FileSystem::writeAtomically(path(), entryText(m_programPath, m_applicationId).toUtf8(),
                                       0644)
        .ok();
}

bool AutostartEntry::disable()
{
    if (!isEnabled()) {
        return true;
    }
    return QFile::remove(path()) && !isEnabled();
}

QString AutostartEntry::execArgument(const QString& argument)
{
    static const QString reserved = u" \t\n\"'\\><~|&;$*?#()`"_s;
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument) {
        needsQuotes = needsQuotes || reserved.contains(c);
    }

    QString exec;
    if (needsQuotes) {
        exec += u'"';
        for (const QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
                exec += u'\\';
            }
            exec += c;
        }
        exec += u'"';
    } else {
        exec = argument;
    }
    // Field codes start with %, and the value as a whole is a string with its own escapes.
    exec.replace(u"%"_s, u"%%"_s);
    exec.replace(u"\\"_s, u"\\\\"_s);
    return exec;
}

QString AutostartEntry::entryText(const QString& programPath, const QString& applicationId)
{
    bool usable = !programPath.isEmpty() && QDir::isAbsolutePath(programPath);
    for (const QChar c : programPath) {
        usable = usable && c.category() != QChar::Other_Control;
    }
    const QString program = usable ? programPath : u"ephemora"_s;

    return u"[Desktop Entry]\n"
           u"Type=Application\n"
           u"Name=Ephemora\n"
           u"Comment=Put files and folders on a countdown\n"
           u"Comment[it]=Metti file e cartelle in conto alla rovescia\n"
           u"Exec="_s +
           execArgument(program) + u' ' + QLatin1String(loginOption) + u"\nIcon="_s +
           applicationId +
           u"\n"
           u"Terminal=false\n"
           u"X-GNOME-Autostart-enabled=true\n"_s;
}
