// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Where the store's file work runs: saving the lists, disposing of files, purging the Recovery
// folder. Jobs run one at a time in the order they were posted, so a later save never lands
// before an earlier one, and each job's done() runs afterwards on the thread that owns the store.
class DiskWork {
public:
    using Job = std::function<void()>;
    using Done = std::function<void()>;

    virtual ~DiskWork() = default;

    virtual void post(Job job, Done done) = 0;
    // Returns once every job posted so far, and every job their done() posted, has run and its
    // done() has been called. For the end of the program, and for whoever needs the files now.
    virtual void drain() = 0;
};

// Runs each job and its done() at once, on the caller's thread: for the tests and the tool.
class ImmediateDiskWork final : public DiskWork {
public:
    void post(Job job, Done done) override
    {
        job();
        done();
    }
    void drain() override {}
};

// Runs the jobs on a thread of its own, so that the event loop of the thread that created it
// never waits for the disk; each done() is handed back to that thread's event loop.
class ThreadedDiskWork final : public QObject, public DiskWork {
    Q_OBJECT
public:
    ThreadedDiskWork();
    ~ThreadedDiskWork() override;

    void post(Job job, Done done) override;
    void drain() override;

private:
    void run();
    // On the owner's thread: the done() of every job that has finished, in order.
    void deliver();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::pair<Job, Done>> m_pending;
    std::deque<Done> m_finished;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread;
};
