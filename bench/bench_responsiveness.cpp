// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long the event loop (and with it the panel, the tray and the hot key) waits during the
// engine's long work: an expiry pass of 10,000 items into the Recovery folder, and a save of
// 100,000 items. The work runs on the program's ThreadedDiskWork; the same work done at once on
// the event loop's thread is shown beside it.

#include "BenchData.h"
#include "BenchSupport.h"
#include "LongestBlock.h"
#include "core/desktop/NullDesktopServices.h"
#include "core/desktop/NullThemeApplier.h"
#include "core/desktop/NullTrashService.h"
#include "core/engine/DiskWork.h"
#include "core/engine/EphemoraStore.h"
#include "core/files/FileSystem.h"
#include "core/model/Clock.h"
#include "core/storage/AppPaths.h"
#include "core/storage/JsonCoding.h"
#include "core/storage/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

void writeState(const QString& dataHome, const QStringList& paths, Timestamp expiresAt)
{
    BenchData::writeStateFile(dataHome, paths, SystemClock::instance().now() - 2h, expiresAt);
}

QStringList makeFiles(const QString& folder, int count)
{
    return BenchData::makeEmptyFiles(folder, count, "file-", "txt");
}

struct Engine {
    NullTrashService trash;
    NullDesktopServices desktop;
    NullThemeApplier theme;
    std::unique_ptr<DiskWork> disk;
    std::unique_ptr<SettingsStore> settingsStore;
    std::unique_ptr<EphemoraStore> store;

    Engine(const QString& dataHome, bool threaded)
    {
        if (threaded) {
            disk = std::make_unique<ThreadedDiskWork>();
        } else {
            disk = std::make_unique<ImmediateDiskWork>();
        }
        settingsStore =
            std::make_unique<SettingsStore>(AppPaths(dataHome), SystemClock::instance());
        store = std::make_unique<EphemoraStore>(
            *settingsStore,
            EphemoraStore::Services{SystemClock::instance(), trash, desktop, theme, disk.get()});
    }
    ~Engine()
    {
        store.reset();
        disk.reset();
    }
};

void passBlocking(benchmark::State& state, bool threaded, const char* name)
{
    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<Engine> engine;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.reset();
        root = std::make_unique<QTemporaryDir>();
        const QStringList paths = makeFiles(root->path() + u"/files"_s, 10'000);
        writeState(root->path() + u"/data"_s, paths, SystemClock::instance().now() - 1h);
        engine = std::make_unique<Engine>(root->path() + u"/data"_s, threaded);
        state.ResumeTiming();
        const double block =
            longestBlock([&] { engine->store->deleteExpiredItems(); },
                         [&] { return !engine->store->disposals().isPassRunning(); });
        state.SetIterationTime(block);
        total += block;
        if (engine->store->recovery().records().size() != 10'000) {
            state.SkipWithError("the pass did not move every file");
        }
    }
    BenchSupport::record(name, total / double(state.iterations()));
}

void passOnTheDiskThread(benchmark::State& state)
{
    passBlocking(state, true, "pass, threaded");
}

void passAtOnce(benchmark::State& state)
{
    passBlocking(state, false, "pass, at once");
}

void saveBlocking(benchmark::State& state, bool threaded, const char* name)
{
    QTemporaryDir root;
    // 100,000 items that are not due: nothing but the save happens.
    QStringList paths;
    paths.reserve(100'000);
    for (int i = 0; i < 100'000; ++i) {
        paths.append(root.path() + u"/files/file-"_s + QString::number(i) + u".txt"_s);
    }
    writeState(root.path() + u"/data"_s, paths, SystemClock::instance().now() + 24h);
    Engine engine(root.path() + u"/data"_s, threaded);
    double total = 0;
    int saves = 0;
    QObject::connect(engine.store.get(), &EphemoraStore::stateSaved, [&] { ++saves; });
    for (auto _ : state) {
        const int before = saves;
        const double block =
            longestBlock([&] { engine.store->saveInBackground(); }, [&] { return saves > before; });
        engine.disk->drain(); // the recovery list's save that follows
        state.SetIterationTime(block);
        total += block;
    }
    BenchSupport::record(name, total / double(state.iterations()));
}

void saveOnTheDiskThread(benchmark::State& state)
{
    saveBlocking(state, true, "save, threaded");
}

void saveAtOnce(benchmark::State& state)
{
    saveBlocking(state, false, "save, at once");
}

const BenchSupport::Target passTarget{
    "longest wait of the event loop during a pass of 10,000 items into the Recovery folder",
    BenchSupport::meanTime("pass, threaded", "wall"), BenchSupport::atMost(50)};
const BenchSupport::Info passAtOnceInfo{"the same pass done at once on the event loop's thread",
                                        BenchSupport::meanTime("pass, at once", "wall")};
const BenchSupport::Target saveTarget{
    "longest wait of the event loop during a save of 100,000 items",
    BenchSupport::meanTime("save, threaded", "wall"), BenchSupport::atMost(50)};
const BenchSupport::Info saveAtOnceInfo{"the same save done at once on the event loop's thread",
                                        BenchSupport::meanTime("save, at once", "wall")};

} // namespace

BENCHMARK(passOnTheDiskThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(passAtOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(saveOnTheDiskThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(saveAtOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
