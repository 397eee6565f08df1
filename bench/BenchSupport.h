// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Each benchmark records its mean time per run under a name. The benchmarks run in rounds (five
// by default, --rounds=N), every other round in the opposite order, so that our code and its
// baseline alternate A B B A A B...: a drift of the machine's speed then falls on both sides. A
// target, declared beside the benchmarks it judges, works out its figure round by round (usually
// our code over its baseline, measured in the same round on the same data), prints the minimum,
// median and maximum, and holds the median against a limit:
//
//     const BenchSupport::Target tickTarget{"tick vs ls -f", BenchSupport::ratio("tick", "ls"),
//                                           BenchSupport::atMost(2.0)};
//     int main(int argc, char** argv) { return BenchSupport::runBenchmarks(argc, argv); }
//
// runBenchmarks() prints every figure against its target and returns 1 when one is missed.
namespace BenchSupport {

// Each name's recorded means, one per round.
inline std::map<std::string, std::vector<double>>& results()
{
    static std::map<std::string, std::vector<double>> values;
    return values;
}

// What the benchmark running now recorded: Google Benchmark may call it more than once to settle
// its iterations (MinTime), and only its last call is the measured one.
inline std::map<std::string, double>& thisRound()
{
    static std::map<std::string, double> values;
    return values;
}

inline void record(const std::string& name, double seconds)
{
    thisRound()[name] = seconds;
}

// Keeps what the benchmark that just ran recorded as its value of this round.
inline void endOfRun()
{
    for (const auto& [name, seconds] : thisRound()) {
        results()[name].push_back(seconds);
    }
    thisRound().clear();
}

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

inline Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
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

// The same without anything to prepare between iterations.
template <class Body>
void measure(benchmark::State& state, const std::string& name, Body body)
{
    const auto nothing = [] {};
    measure(state, name, nothing, body);
}

// A figure to hold against a target: its value and unit, and how it was reached.
struct Figure {
    double value = 0;
    std::string unit;   // after the value and after the limit: "x", " ms wall"
    std::string detail; // before the value: "12.00 ms vs 8.00 ms"
};

// Works out a figure after the run; nothing when a benchmark it needs did not run.
using FigureSource = std::function<std::optional<Figure>()>;

inline std::string milliseconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    return text;
}

inline std::string spreadText(const Spread& values)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.2f/%.2f/%.2f", values.min, values.median, values.max);
    return text;
}

// A figure from the rounds' values: the median, with min/median/max and what they came from.
inline Figure fromRounds(const std::vector<double>& values, std::string unit, std::string what)
{
    const Spread s = spread(values);
    return Figure{s.median, unit,
                  what + "min/median/max of " + std::to_string(values.size()) + " rounds " +
                      spreadText(s) + unit};
}

inline std::string medianMs(const std::vector<double>& values)
{
    return milliseconds(spread(values).median);
}

// Our recorded mean over the baseline's of the same round.
inline FigureSource ratio(std::string ours, std::string baseline)
{
    return [ours = std::move(ours), baseline = std::move(baseline)]() -> std::optional<Figure> {
        const auto& values = results();
        if (!values.count(ours) || !values.count(baseline)) {
            return std::nullopt;
        }
        const std::vector<double>& a = values.at(ours);
        const std::vector<double>& b = values.at(baseline);
        std::vector<double> ratios;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            ratios.push_back(a[i] / b[i]);
        }
        return fromRounds(ratios, "x", "medians " + medianMs(a) + " vs " + medianMs(b) + "; ");
    };
}

// (ours + save) / (baseline + save): a save that both sides must make, on both sides.
inline FigureSource ratioWithSave(std::string ours, std::string baseline, std::string save)
{
    return [ours = std::move(ours), baseline = std::move(baseline),
            save = std::move(save)]() -> std::optional<Figure> {
        const auto& values = results();
        if (!values.count(ours) || !values.count(baseline) || !values.count(save)) {
            return std::nullopt;
        }
        const std::vector<double>& a = values.at(ours);
        const std::vector<double>& b = values.at(baseline);
        const std::vector<double>& s = values.at(save);
        std::vector<double> ratios;
        for (std::size_t i = 0; i < std::min({a.size(), b.size(), s.size()}); ++i) {
            ratios.push_back((a[i] + s[i]) / (b[i] + s[i]));
        }
        return fromRounds(ratios, "x",
                          "medians (" + medianMs(a) + " + " + medianMs(s) + ") vs (" + medianMs(b) +
                              " + " + medianMs(s) + "); ");
    };
}

// A duration in milliseconds; clock says which ("wall", "CPU").
inline Figure duration(double seconds, const std::string& clock)
{
    return {seconds * 1e3, " ms " + clock, {}};
}

// A recorded mean as a duration, the median of the rounds.
inline FigureSource meanTime(std::string name, std::string clock)
{
    return [name = std::move(name), clock = std::move(clock)]() -> std::optional<Figure> {
        if (!results().count(name)) {
            return std::nullopt;
        }
        std::vector<double> ms;
        for (const double seconds : results().at(name)) {
            ms.push_back(seconds * 1e3);
        }
        return fromRounds(ms, " ms " + clock, "");
    };
}

// A limit and whether the figure may equal it.
struct Bound {
    double limit = 0;
    bool inclusive = true;
};
inline Bound atMost(double limit)
{
    return {limit, true};
}
inline Bound below(double limit)
{
    return {limit, false};
}

struct Entry {
    std::string title;
    FigureSource figure;
    std::optional<Bound> bound; // none: printed only
};

inline std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

// A target: missed, it makes runBenchmarks() return 1. Declare it at namespace scope beside the
// benchmarks whose figures it reads; targets print in the order they are declared.
struct Target {
    Target(std::string title, FigureSource figure, Bound bound)
    {
        entries().push_back({std::move(title), std::move(figure), bound});
    }
};

// A figure printed among the targets for the reader, held against nothing.
struct Info {
    Info(std::string title, FigureSource figure)
    {
        entries().push_back({std::move(title), std::move(figure), std::nullopt});
    }
};

// Passes the runs on to Google Benchmark's own display and notes those that failed
// (SkipWithError): their figures cannot be trusted.
class FailureWatch final : public benchmark::BenchmarkReporter {
public:
    // Once: every round starts a run of its own.
    bool ReportContext(const Context& context) override
    {
        if (m_contextShown) {
            return true;
        }
        m_contextShown = true;
        return m_display->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (failedRun(run)) {
                m_failed.push_back(run.benchmark_name());
            }
        }
        m_display->ReportRuns(runs);
    }
    void Finalize() override { m_display->Finalize(); }

    const std::vector<std::string>& failed() const { return m_failed; }

private:
    // Google Benchmark 1.8 replaced the error flag with a skip reason; SkipWithError sets either.
    template <typename R>
    static bool failedRun(const R& run)
    {
        if constexpr (requires { run.skipped; }) {
            return run.skipped != 0;
        } else {
            return run.error_occurred;
        }
    }

    benchmark::BenchmarkReporter* m_display = benchmark::CreateDefaultDisplayReporter();
    std::vector<std::string> m_failed;
    bool m_contextShown = false;
};

// Prints each entry; returns whether every target is met. In a full run a target without its
// figure counts as missed; when a filter left benchmarks out it is only noted.
inline bool checkTargets(bool fullRun)
{
    int missed = 0;
    int targets = 0;
    std::printf("\n");
    for (const Entry& entry : entries()) {
        const std::optional<Figure> figure = entry.figure();
        std::printf("%s\n    ", entry.title.c_str());
        if (!figure) {
            if (fullRun && entry.bound) {
                std::printf("not measured: MISSED\n");
                ++targets;
                ++missed;
            } else {
                std::printf("not measured (left out by the filter)\n");
            }
            continue;
        }
        if (entry.bound) {
            ++targets;
        }
        if (!figure->detail.empty()) {
            std::printf("%s: ", figure->detail.c_str());
        }
        std::printf("%.2f%s", figure->value, figure->unit.c_str());
        if (const std::optional<Bound>& bound = entry.bound) {
            const bool met =
                bound->inclusive ? figure->value <= bound->limit : figure->value < bound->limit;
            std::printf(" (target %s %g%s) %s", bound->inclusive ? "<=" : "<", bound->limit,
                        figure->unit.c_str(), met ? "met" : "MISSED");
            missed += !met;
        }
        std::printf("\n");
    }
    if (missed) {
        std::printf("\n%d of %d targets MISSED\n", missed, targets);
    } else {
        std::printf("\n%d of %d targets met\n", targets, targets);
    }
    return missed == 0;
}

// The names of the benchmarks the filter chooses, in the order they were declared, as Google
// Benchmark lists them (it has no other way to tell): from a run of this program that lists only.
inline std::vector<std::string> chosenBenchmarks(const std::string& filter)
{
    std::vector<std::string> names;
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        return names;
    }
    std::string command = "EPHEMORA_BENCH_LIST_ONLY=1 QT_QPA_PLATFORM=offscreen '" +
                          std::string(self, std::size_t(length)) + "' --benchmark_list_tests=true";
    if (!filter.empty()) {
        command += " '--benchmark_filter=" + filter + "'";
    }
    FILE* listing = ::popen(command.c_str(), "r");
    if (!listing) {
        return names;
    }
    char line[512];
    while (std::fgets(line, sizeof line, listing)) {
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) {
            name.pop_back();
        }
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    ::pclose(listing);
    return names;
}

// The rounds: --rounds=N, taken out of the arguments; 5 by default.
inline int takeRounds(int& argc, char** argv)
{
    int rounds = 5;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            rounds = std::max(1, std::atoi(argv[i] + 9));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return rounds;
}

// The benchmarks chosen on the command line (all by default) round after round, in alternating
// order, then the targets. The exit status for main(): 1 when a target is missed or a benchmark
// failed, else 0.
inline int runBenchmarks(int argc, char** argv)
{
    const int rounds = takeRounds(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (std::getenv("EPHEMORA_BENCH_LIST_ONLY")) {
        benchmark::RunSpecifiedBenchmarks();
        return 0;
    }
    const std::string filter = benchmark::GetBenchmarkFilter();
    const bool fullRun = filter.empty() || filter == "." || filter == "all";
    std::vector<std::string> names = chosenBenchmarks(fullRun ? std::string() : filter);
    if (names.empty()) {
        std::printf("no benchmark to run\n");
        return 1;
    }
    FailureWatch watch;
    for (int round = 0; round < rounds; ++round) {
        std::printf("-- round %d of %d\n", round + 1, rounds);
        for (const std::string& name : names) {
            benchmark::RunSpecifiedBenchmarks(&watch, "^" + name + "$");
            endOfRun();
        }
        std::reverse(names.begin(), names.end());
    }
    benchmark::Shutdown();
    const bool met = checkTargets(fullRun);
    for (const std::string& name : watch.failed()) {
        std::printf("FAILED: %s\n", name.c_str());
    }
    return met && watch.failed().empty() ? 0 : 1;
}

} // namespace BenchSupport
