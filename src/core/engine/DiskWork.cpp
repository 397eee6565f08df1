// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/DiskWork.h"

ThreadedDiskWork::ThreadedDiskWork()
    : m_thread([this] { run(); })
{
}

ThreadedDiskWork::~ThreadedDiskWork()
{
    drain();
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void ThreadedDiskWork::post(Job job, Done done)
{
    {
        const std::lock_guard lock(m_mutex);
        m_pending.emplace_back(std::move(job), std::move(done));
    }
    m_wake.notify_one();
}

void ThreadedDiskWork::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
        if (m_pending.empty()) {
            return; // stopping, with nothing left to do
        }
        auto [job, done] = std::move(m_pending.front());
        m_pending.pop_front();
        m_running = true;
        lock.unlock();
        job();
        lock.lock();
        m_running = false;
        m_finished.push_back(std::move(done));
        if (m_pending.empty()) {
            m_idle.notify_all();
        }
        QMetaObject::invokeMethod(this, &ThreadedDiskWork::deliver, Qt::QueuedConnection);
    }
}

void ThreadedDiskWork::deliver()
{
    // One at a time from the front: a done() that drains (and so delivers) itself keeps the
    // order of the rest.
    for (;;) {
        Done done;
        {
            const std::lock_guard lock(m_mutex);
            if (m_finished.empty()) {
                return;
            }
            done = std::move(m_finished.front());
            m_finished.pop_front();
        }
        done();
    }
}

void ThreadedDiskWork::drain()
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_idle.wait(lock, [this] { return m_pending.empty() && !m_running; });
            if (m_finished.empty()) {
                return;
            }
        }
        // A done() may post more work: wait for that too.
        deliver();
    }
}
