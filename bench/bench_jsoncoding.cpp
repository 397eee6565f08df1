// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saving and loading a state file of 100,000 items, each against its baseline on the same data:
// saving against writing the same bytes with write + fdatasync + rename (target: at most 2.5
// times), loading and validating against Python's json.load of the same file (target: faster).

#include "BenchSupport.h"
#include "core/files/FileSystem.h"
#include "core/storage/JsonCoding.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

extern char** environ;

namespace {

constexpr int itemCount = 100000;

struct Data {
    QTemporaryDir folder;
    QList<EphemoraItem> items;
    QByteArray encoded;
    QString statePath;
    QString baselinePath;
};

Data& data()
{
    static Data d;
    return d;
}

// A realistic mix: deep project folders, a tenth of the names non-ASCII, a few locked items.
QList<EphemoraItem> generateItems()
{
    const QStringList folders{u"Projects/ephemora-website/assets/images/screenshots"_s,
                              u"Downloads/Conference 2025/slides and handouts"_s,
                              u"Documents/Finanzen/Steuererklärung/Belege 2024"_s,
                              u"Pictures/写真/2025 夏休み/北海道"_s,
                              u"Music/Orchestral Recordings/Tchaikovsky – Symphony No. 6"_s,
                              u"src/someone/repository/internal"_s};
    const QStringList extensions{u"pdf"_s,    u"png"_s,  u"jpg"_s, u"zip"_s,
                                 u"tar.gz"_s, u"docx"_s, u"mp3"_s, u"txt"_s};
    const Timestamp start = *Timestamps::fromIso("2026-03-01T10:00:00Z");

    QList<EphemoraItem> items;
    items.reserve(itemCount);
    for (int i = 0; i < itemCount; ++i) {
        const QString name = (i % 10 == 3 ? u"Überarbeitung – "_s : u"report-v"_s) +
                             QString::number(i) + u'.' + extensions[i % extensions.size()];
        EphemoraItem item;
        item.id = EphemoraItem::newId();
        item.path = u"/home/someone/"_s + folders[i % folders.size()] + u'/' + name;
        item.displayName = name;
        item.addedAt = start + std::chrono::seconds{i};
        item.expiresAt = item.addedAt + std::chrono::minutes{120 + i % 1000};
        item.locked = i % 17 == 0;
        item.fiveMinuteWarningSent = i % 5 == 0;
        items.append(std::move(item));
    }
    return items;
}

void record(benchmark::State& state, const char* name, double total)
{
    BenchSupport::record(name, total / double(state.iterations()));
}

template <class Body>
void timed(benchmark::State& state, const char* name, Body body)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        total += elapsed.count();
    }
    record(state, name, total);
}

// The least a safe save can do with the same bytes: write them beside, flush, rename over.
void writeSyncRename(const QByteArray& path, const QByteArray& bytes)
{
    const QByteArray temporary = path + ".tmp";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        qFatal("cannot create %s", temporary.constData());
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0) {
            qFatal("write failed");
        }
        done += n;
    }
    if (::fdatasync(fd) != 0 || ::close(fd) != 0 ||
        ::rename(temporary.constData(), path.constData()) != 0) {
        qFatal("flush or rename failed");
    }
}

void BM_SaveItems(benchmark::State& state)
{
    Data& d = data();
    timed(state, "save", [&] {
        const QByteArray json = EphemoraJson::encodeItems(d.items);
        const FsResult result = FileSystem::writeAtomically(d.statePath, json);
        if (!result.ok()) {
            qFatal("save failed: %s", qPrintable(result.message()));
        }
    });
}

void BM_SaveBaseline(benchmark::State& state)
{
    Data& d = data();
    const QByteArray path = d.baselinePath.toUtf8();
    timed(state, "save baseline", [&] { writeSyncRename(path, d.encoded); });
}

const BenchSupport::Target saveTarget{"save 100,000 items vs write + fdatasync + rename",
                                      BenchSupport::ratio("save", "save baseline"),
                                      BenchSupport::atMost(2.5)};

void BM_LoadItems(benchmark::State& state)
{
    Data& d = data();
    timed(state, "load", [&] {
        const ReadResult file = FileSystem::readAll(d.statePath);
        const auto items = EphemoraJson::decodeItems(file.data);
        if (!items || items->size() != itemCount) {
            qFatal("load failed");
        }
        benchmark::DoNotOptimize(items->constData());
    });
}

void BM_LoadPython(benchmark::State& state)
{
    const QByteArray path = data().statePath.toUtf8();
    char python[] = "python3";
    char dashC[] = "-c";
    char script[] = "import json,sys; json.load(open(sys.argv[1]))";
    char* argv[] = {python, dashC, script, const_cast<char*>(path.constData()), nullptr};
    timed(state, "load python", [&] {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "python3", nullptr, nullptr, argv, environ) != 0) {
            qFatal("cannot start python3");
        }
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            qFatal("python3 failed");
        }
    });
}

const BenchSupport::Target loadTarget{"load and validate 100,000 items vs Python's json.load",
                                      BenchSupport::ratio("load", "load python"),
                                      BenchSupport::below(1.0)};

BENCHMARK(BM_SaveItems)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_SaveBaseline)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_LoadItems)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_LoadPython)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    Data& d = data();
    if (!d.folder.isValid()) {
        qFatal("cannot create a temporary folder");
    }
    d.statePath = d.folder.filePath(u"state.json"_s);
    d.baselinePath = d.folder.filePath(u"baseline.json"_s);
    d.items = generateItems();
    d.encoded = EphemoraJson::encodeItems(d.items);
    if (!FileSystem::writeAtomically(d.statePath, d.encoded).ok()) {
        qFatal("cannot write the state file");
    }
    std::printf("%d items, %.1f MB in %s\n", itemCount, double(d.encoded.size()) / 1e6,
                qPrintable(d.folder.path()));

    return BenchSupport::runBenchmarks(argc, argv);
}
