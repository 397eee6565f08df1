// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/base/Log.h"

#include <syslog.h>

#include <cstdio>
#include <mutex>

namespace {

Log::Sink& installedSink()
{
    static Log::Sink sink;
    return sink;
}

// Lines come from the disk work's thread too; one at a time, whole.
std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

void writeToSystemLog(const QString& line)
{
    static const bool opened = [] {
        openlog("ephemora", LOG_PID, LOG_USER);
        return true;
    }();
    Q_UNUSED(opened);
    const QByteArray text = line.toUtf8();
    syslog(LOG_WARNING, "%s", text.constData());
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
}

} // namespace

namespace Log {

void write(const QString& line)
{
    // One entry per failure: a line break inside a description must not split it.
    QString single = line;
    single.replace(QLatin1Char('\n'), QLatin1Char(' '));
    single.replace(QLatin1Char('\r'), QLatin1Char(' '));
    const std::lock_guard lock(sinkMutex());
    if (const Sink& sink = installedSink()) {
        sink(single);
    } else {
        writeToSystemLog(single);
    }
}

void setSink(Sink sink)
{
    const std::lock_guard lock(sinkMutex());
    installedSink() = std::move(sink);
}

} // namespace Log
