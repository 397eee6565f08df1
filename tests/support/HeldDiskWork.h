// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/engine/DiskWork.h"

#include <deque>
#include <utility>

// Holds every job until the test lets it run, so that a test can act between the steps of a
// pass (and from inside one, through the fakes the job calls).
class HeldDiskWork final : public DiskWork {
public:
    void post(Job job, Done done) override { m_jobs.emplace_back(std::move(job), std::move(done)); }
    void drain() override
    {
        while (step()) {
        }
    }

    // Runs the next job and its done(); false when none was waiting.
    bool step()
    {
        if (m_jobs.empty()) {
            return false;
        }
        auto [job, done] = std::move(m_jobs.front());
        m_jobs.pop_front();
        job();
        done();
        return true;
    }
    bool isIdle() const { return m_jobs.empty(); }

private:
    std::deque<std::pair<Job, Done>> m_jobs;
};
