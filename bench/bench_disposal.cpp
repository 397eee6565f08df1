// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// An expiry pass over 100,000 expired items, written ahead as it must be, against
// systemd-tmpfiles removing the same files by age: deleting for good, and moving them into the
// Recovery folder on the same file system. EPHEMORA_BENCH_FILES=N runs them on N files instead
// (10,000 keeps a run under callgrind short).

#include "BenchData.h"
#include "BenchSupport.h"
#include "core/desktop/NullDesktopServices.h"
#include "core/desktop/NullThemeApplier.h"
#include "core/desktop/NullTrashService.h"
#include "core/engine/EphemoraStore.h"
#include "core/files/FileSystem.h"
#include "core/model/Clock.h"
#include "core/storage/AppPaths.h"
#include "core/storage/JsonCoding.h"
#include "core/storage/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const int fileCount = [] {
    const int wanted = qEnvironmentVariableIntValue("EPHEMORA_BENCH_FILES");
    return wanted > 0 ? wanted : 100'000;
}();

// The same generated files for each side: fileCount empty files, last changed two days ago.
QStringList makeOldFiles(const QString& folder)
{
    return BenchData::makeEmptyFiles(folder, fileCount, "expired-", "log",
                                     ::time(nullptr) - 2 * 86400);
}

// A data home whose state file lists every path, all expired an hour ago.
void writeExpiredState(const QString& dataHome, const QStringList& paths)
{
    const Timestamp now = SystemClock::instance().now();
    BenchData::writeStateFile(dataHome, paths, now - 2h, now - 1h);
}

struct Engine {
    NullTrashService trash;
    NullDesktopServices desktop;
    NullThemeApplier theme;
    std::unique_ptr<SettingsStore> settingsStore;
    std::unique_ptr<EphemoraStore> store;

    Engine(const QString& dataHome, bool intoRecovery)
    {
        settingsStore =
            std::make_unique<SettingsStore>(AppPaths(dataHome), SystemClock::instance());
        EphemoraSettings settings = settingsStore->settings();
        settings.useRecoveryWindow = intoRecovery;
        settings.useTrash = false;
        settingsStore->setSettings(settings);
        store = std::make_unique<EphemoraStore>(
            *settingsStore,
            EphemoraStore::Services{SystemClock::instance(), trash, desktop, theme});
    }
};

// One run's files and data folder, made afresh before each timed pass.
struct Run {
    std::unique_ptr<QTemporaryDir> root;
    QString folder;
    std::unique_ptr<Engine> engine;

    void prepare(bool withEngine, bool intoRecovery)
    {
        engine.reset();
        root = std::make_unique<QTemporaryDir>();
        folder = root->path() + u"/files"_s;
        const QStringList paths = makeOldFiles(folder);
        if (withEngine) {
            writeExpiredState(root->path() + u"/data"_s, paths);
            engine = std::make_unique<Engine>(root->path() + u"/data"_s, intoRecovery);
            if (engine->store->items().size() != fileCount) {
                qFatal("the state file did not load");
            }
        }
    }

    bool folderIsEmpty() const
    {
        return QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

void passDeleting(benchmark::State& state)
{
    Run run;
    BenchSupport::measure(
        state, "pass deleting", [&] { run.prepare(true, false); },
        [&] { run.engine->store->deleteExpiredItems(); });
    if (!run.folderIsEmpty() || !run.engine->store->items().isEmpty()) {
        state.SkipWithError("the pass left files behind");
    }
}

void passIntoRecovery(benchmark::State& state)
{
    Run run;
    BenchSupport::measure(
        state, "pass into Recovery", [&] { run.prepare(true, true); },
        [&] { run.engine->store->deleteExpiredItems(); });
    if (!run.folderIsEmpty() || run.engine->store->recovery().records().size() != fileCount) {
        state.SkipWithError("the pass did not move every file");
    }
}

void tmpfilesClean(benchmark::State& state)
{
    const QString tmpfiles = QStandardPaths::findExecutable(u"systemd-tmpfiles"_s);
    if (tmpfiles.isEmpty()) {
        state.SkipWithError("systemd-tmpfiles is not installed");
        return;
    }
    Run run;
    QByteArray command;
    BenchSupport::measure(
        state, "tmpfiles",
        [&] {
            run.prepare(false, false);
            // Everything in the folder whose modification time is older than an hour.
            const QString config = run.root->path() + u"/clean.conf"_s;
            QFile file(config);
            if (!file.open(QIODevice::WriteOnly) ||
                file.write("e " + QFile::encodeName(run.folder) + " - - - m:1h\n") < 0) {
                qFatal("cannot write the tmpfiles configuration");
            }
            file.close();
            command = QFile::encodeName(tmpfiles) + " --clean " + QFile::encodeName(config);
        },
        [&] {
            if (std::system(command.constData()) != 0) {
                state.SkipWithError("systemd-tmpfiles failed");
            }
        });
    if (!run.folderIsEmpty()) {
        state.SkipWithError("systemd-tmpfiles left files behind");
    }
}

} // namespace

BENCHMARK(passDeleting)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(tmpfilesClean)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(passIntoRecovery)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {

const BenchSupport::Target deletingTarget{
    "expiry pass deleting the files vs systemd-tmpfiles --clean",
    BenchSupport::ratio("pass deleting", "tmpfiles"), BenchSupport::atMost(1.3)};
const BenchSupport::Target recoveryTarget{
    "expiry pass moving the files into the Recovery folder vs systemd-tmpfiles --clean",
    BenchSupport::ratio("pass into Recovery", "tmpfiles"), BenchSupport::atMost(2.0)};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
