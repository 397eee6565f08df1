// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The countdown engine at scale: the tick over large watched folders and adding many files to a
// long list, each against the bare system calls it cannot avoid.
#include "BenchData.h"
#include "BenchSupport.h"
#include "core/desktop/NullDesktopServices.h"
#include "core/desktop/NullNotificationService.h"
#include "core/desktop/NullThemeApplier.h"
#include "core/desktop/NullTrashService.h"
#include "core/engine/CleanupService.h"
#include "core/engine/EphemoraStore.h"
#include "core/files/FileSystem.h"
#include "core/model/Clock.h"
#include "core/storage/AppPaths.h"
#include "core/storage/JsonCoding.h"
#include "core/storage/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

struct Engine {
    NullTrashService trash;
    NullDesktopServices desktop;
    NullThemeApplier theme;
    NullNotificationService notifications;
    std::unique_ptr<SettingsStore> settingsStore;
    std::unique_ptr<EphemoraStore> store;

    Engine(const QString& dataHome, const Clock& clock)
    {
        settingsStore = std::make_unique<SettingsStore>(AppPaths(dataHome), clock);
        store = std::make_unique<EphemoraStore>(
            *settingsStore, EphemoraStore::Services{clock, trash, desktop, theme});
    }
};

QString makeFiles(const QString& folder, int count, const char* prefix)
{
    BenchData::makeEmptyFiles(folder, count, prefix, "txt");
    return folder;
}

void writeState(const QString& dataHome, const QStringList& paths, Timestamp now)
{
    BenchData::writeStateFile(dataHome, paths, now, now + 24h * 30);
}

QStringList listPaths(const QString& folder)
{
    QStringList paths;
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString& name : names) {
        paths.append(folder + u'/' + name);
    }
    return paths;
}

void watch(EphemoraStore& store, const QString& folder, bool includeExisting, Timestamp createdAt)
{
    EphemoraSettings settings = store.settings();
    EphemoraAutoCleanFolderRule rule = EphemoraAutoCleanFolderRule::newRule(folder, createdAt);
    rule.includeExistingFiles = includeExisting;
    settings.autoCleanFolders = {rule};
    store.settingsStore().update(settings);
}

// --- A tick over a folder of 100,000 files that are all listed already ------------------------

struct ListedFolder {
    QTemporaryDir root;
    QString folder;
    QString dataHome;

    ListedFolder()
    {
        folder = makeFiles(root.path() + u"/watched"_s, 100'000, "listed-");
        dataHome = root.path() + u"/data"_s;
        writeState(dataHome, listPaths(folder), SystemClock::instance().now());
    }

    static ListedFolder& shared()
    {
        static ListedFolder data;
        return data;
    }
};

void tickOverListedFolder(benchmark::State& state)
{
    ListedFolder& data = ListedFolder::shared();
    Engine engine(data.dataHome, SystemClock::instance());
    watch(*engine.store, data.folder, true, SystemClock::instance().now());
    CleanupService service(engine.store.get(), engine.notifications);
    BenchSupport::measure(state, "tick listed", [&] { service.tick(); });
    if (engine.store->items().size() != 100'000) {
        state.SkipWithError("the tick changed the list");
    }
}

void lsOfListedFolder(benchmark::State& state)
{
    const QByteArray command =
        "ls -f " + QFile::encodeName(ListedFolder::shared().folder) + " >/dev/null";
    BenchSupport::measure(
        state, "ls listed", [] {},
        [&] {
            if (std::system(command.constData()) != 0) {
                state.SkipWithError("ls failed");
            }
        });
}

const BenchSupport::Target listedTickTarget{"tick, 100,000 files all listed, vs ls -f",
                                            BenchSupport::ratio("tick listed", "ls listed"),
                                            BenchSupport::atMost(2.0)};

// --- A tick that takes 10,000 new files ------------------------------------------------------

struct NewFiles {
    QTemporaryDir root;
    QString folder;

    NewFiles() { folder = makeFiles(root.path() + u"/watched"_s, 10'000, "new-"); }

    static NewFiles& shared()
    {
        static NewFiles data;
        return data;
    }
};

void tickTakingNewFiles(benchmark::State& state)
{
    NewFiles& data = NewFiles::shared();
    std::unique_ptr<QTemporaryDir> dataHome;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<CleanupService> service;
    BenchSupport::measure(
        state, "tick new",
        [&] {
            service.reset();
            engine.reset();
            dataHome = std::make_unique<QTemporaryDir>();
            engine = std::make_unique<Engine>(dataHome->path(), SystemClock::instance());
            // Every file is newer than the rule, so each costs its creation time.
            watch(*engine->store, data.folder, false, Timestamps::farPast());
            service = std::make_unique<CleanupService>(engine->store.get(), engine->notifications);
        },
        [&] { service->tick(); });
    if (engine->store->items().size() != 10'000) {
        state.SkipWithError("the tick did not take every file");
    }
}

void readdirStatxLoop(benchmark::State& state)
{
    const QByteArray folder = QFile::encodeName(NewFiles::shared().folder);
    BenchSupport::measure(
        state, "readdir+statx", [] {},
        [&] {
            DIR* dir = ::opendir(folder.constData());
            const int dirFd = ::dirfd(dir);
            std::size_t seen = 0;
            while (dirent* entry = ::readdir(dir)) {
                struct statx info = {};
                if (::statx(dirFd, entry->d_name, AT_SYMLINK_NOFOLLOW, STATX_BTIME, &info) == 0) {
                    seen += info.stx_btime.tv_sec != 0;
                }
            }
            ::closedir(dir);
            benchmark::DoNotOptimize(seen);
        });
}

// The tick only schedules its save; the save is timed on its own (below). Strictly, the call
// alone against the bare calls; and for the reader, with the save added to both sides.
const BenchSupport::Target newFilesTickTarget{"tick taking 10,000 new files vs readdir+statx",
                                              BenchSupport::ratio("tick new", "readdir+statx"),
                                              BenchSupport::atMost(1.5)};

// The one save that taking the files causes, which the target allows on top.
void saveOfTakenFiles(benchmark::State& state)
{
    QTemporaryDir dataHome;
    Engine engine(dataHome.path(), SystemClock::instance());
    engine.store->admission().addFiles(listPaths(NewFiles::shared().folder));
    BenchSupport::measure(state, "save 10k", [&] { engine.store->saveNow(); });
}

const BenchSupport::Info newFilesTickWithSave{
    "the same, each side with its save: the tick",
    BenchSupport::ratioWithSave("tick new", "readdir+statx", "save 10k")};
const BenchSupport::Info newFilesSave{"the save the tick causes (10,000 items)",
                                      BenchSupport::meanTime("save 10k", "wall")};

// --- addFiles of 10,000 new paths into a list of 100,000 -------------------------------------

void addFilesToLongList(benchmark::State& state)
{
    ListedFolder& listed = ListedFolder::shared();
    const QStringList newPaths = listPaths(NewFiles::shared().folder);
    std::unique_ptr<QTemporaryDir> dataHome;
    std::unique_ptr<Engine> engine;
    BenchSupport::measure(
        state, "addFiles",
        [&] {
            engine.reset();
            dataHome = std::make_unique<QTemporaryDir>();
            QDir().mkpath(dataHome->path() + u"/Ephemora"_s);
            QFile::copy(listed.dataHome + u"/Ephemora/state.json"_s,
                        dataHome->path() + u"/Ephemora/state.json"_s);
            engine = std::make_unique<Engine>(dataHome->path(), SystemClock::instance());
        },
        [&] { engine->store->admission().addFiles(newPaths); });
    if (engine->store->items().size() != 110'000) {
        state.SkipWithError("not every path was added");
    }
}

void lstatLoop(benchmark::State& state)
{
    QList<QByteArray> paths;
    for (const QString& path : listPaths(NewFiles::shared().folder)) {
        paths.append(QFile::encodeName(path));
    }
    BenchSupport::measure(
        state, "lstat", [] {},
        [&] {
            std::size_t files = 0;
            for (const QByteArray& path : std::as_const(paths)) {
                struct stat info = {};
                files += ::lstat(path.constData(), &info) == 0;
            }
            benchmark::DoNotOptimize(files);
        });
}

// Like the tick, addFiles only schedules its save.
const BenchSupport::Target addFilesTarget{"addFiles of 10,000 into 100,000 vs 10,000 lstat",
                                          BenchSupport::ratio("addFiles", "lstat"),
                                          BenchSupport::atMost(3.0)};

void saveOfLongList(benchmark::State& state)
{
    QTemporaryDir dataHome;
    QDir().mkpath(dataHome.path() + u"/Ephemora"_s);
    QFile::copy(ListedFolder::shared().dataHome + u"/Ephemora/state.json"_s,
                dataHome.path() + u"/Ephemora/state.json"_s);
    Engine engine(dataHome.path(), SystemClock::instance());
    engine.store->admission().addFiles(listPaths(NewFiles::shared().folder));
    BenchSupport::measure(state, "save 110k", [&] { engine.store->saveNow(); });
}

const BenchSupport::Info addFilesWithSave{
    "the same, each side with its save: addFiles",
    BenchSupport::ratioWithSave("addFiles", "lstat", "save 110k")};
const BenchSupport::Info longListSave{"the save addFiles causes (110,000 items)",
                                      BenchSupport::meanTime("save 110k", "wall")};

} // namespace

BENCHMARK(tickOverListedFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(lsOfListedFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(tickTakingNewFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(readdirStatxLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(saveOfTakenFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(addFilesToLongList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(lstatLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(saveOfLongList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
