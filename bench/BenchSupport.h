// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

// Each benchmark records its mean time per run under a name, so that main() can print the ratio
// of our code to its baseline measured in the same run on the same data.
namespace BenchSupport {

inline std::map<std::string, double>& results()
{
    static std::map<std::string, double> values;
    return values;
}

inline void record(const std::string& name, double seconds)
{
    results()[name] = seconds;
}

// Times body() once per iteration (manual time); setup() runs untimed before each.
template <class Setup, class Body>
void measure(benchmark::State& state, const std::string& name, Setup setup, Body body)
{
    double total = 0;
    for (auto _ : state) {
        setup();
        const auto start = std::chrono::steady_clock::now();
        body();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        total += elapsed.count();
    }
    record(name, total / double(state.iterations()));
}

// Prints ours / baseline and returns whether the target was met; a missing figure counts as met
// (that benchmark was filtered out).
inline bool printRatio(const char* title, const std::string& ours, const std::string& baseline,
                       double limit)
{
    const auto& values = results();
    if (!values.count(ours) || !values.count(baseline)) {
        return true;
    }
    const double ratio = values.at(ours) / values.at(baseline);
    const bool met = ratio <= limit;
    std::printf("%s\n    %.2f ms vs %.2f ms: %.2fx (target <= %.2fx) %s\n", title,
                values.at(ours) * 1e3, values.at(baseline) * 1e3, ratio, limit,
                met ? "met" : "MISSED");
    return met;
}

// (ours + save) / (baseline + save): the save that both must make, on both sides.
inline void printRatioWithSave(const char* title, const std::string& ours,
                               const std::string& baseline, const std::string& save, double limit)
{
    const auto& values = results();
    if (!values.count(ours) || !values.count(baseline) || !values.count(save)) {
        return;
    }
    const double ratio =
        (values.at(ours) + values.at(save)) / (values.at(baseline) + values.at(save));
    std::printf("%s\n    (%.2f + %.2f) ms vs (%.2f + %.2f) ms: %.2fx (target <= %.2fx) %s\n", title,
                values.at(ours) * 1e3, values.at(save) * 1e3, values.at(baseline) * 1e3,
                values.at(save) * 1e3, ratio, limit, ratio <= limit ? "met" : "MISSED");
}

inline void printTime(const char* title, const std::string& name)
{
    if (results().count(name)) {
        std::printf("%s\n    %.2f ms\n", title, results().at(name) * 1e3);
    }
}

} // namespace BenchSupport
