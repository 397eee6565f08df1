// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Scripts against a program with 100,000 items listed, on a bus of the benchmark's own: how long
// the program's event loop waits while it serves a long call (the list in JSON, a call on 10,000
// paths), and how long a Status asked meanwhile waits for its answer; and the command line's
// --add of 10,000 paths, offline and through the program, against stat(1) of the same paths.

#include "BenchData.h"
#include "BenchSupport.h"
#include "LongestBlock.h"
#include "PrivateBus.h"
#include "core/desktop/NullDesktopServices.h"
#include "core/desktop/NullThemeApplier.h"
#include "core/desktop/NullTrashService.h"
#include "core/engine/DiskWork.h"
#include "core/engine/EphemoraStore.h"
#include "core/model/Clock.h"
#include "core/storage/AppPaths.h"
#include "core/storage/SettingsStore.h"
#include "platform/dbus/CommandInterface.h"
#include "platform/dbus/CommandMessages.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>

#include <atomic>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int listed = 100'000;
constexpr int acted = 10'000;
// The name the program takes on the bus.
const QString programName = u"io.github.ephemora.Ephemora"_s;

// The program's side: a store of 100,000 items whose first 10,000 are real files, served on a
// private bus under the program's name. Made once, for every benchmark.
struct Program {
    QTemporaryDir root;
    QString dataHome;
    QStringList actedPaths; // listed, and real files
    QStringList newPaths;   // real files, not listed
    PrivateBus bus;
    NullTrashService trash;
    NullDesktopServices desktop;
    NullThemeApplier theme;
    ThreadedDiskWork disk;
    std::unique_ptr<SettingsStore> settingsStore;
    std::unique_ptr<EphemoraStore> store;
    std::unique_ptr<CommandInterface> interface;
    QDBusConnection connection{QString()};

    Program()
    {
        dataHome = root.path() + u"/data"_s;
        actedPaths = BenchData::makeEmptyFiles(root.path() + u"/acted"_s, acted, "file-", "txt");
        newPaths = BenchData::makeEmptyFiles(root.path() + u"/new"_s, acted, "new-", "txt");
        QStringList paths = actedPaths;
        for (int i = acted; i < listed; ++i) {
            paths.append(root.path() + u"/elsewhere/"_s + QString::number(i / 1000) + u"/file-"_s +
                         QString::number(i) + u".txt"_s);
        }
        BenchData::writeStateFile(dataHome, paths, SystemClock::instance().now(),
                                  SystemClock::instance().now() + 24h * 30);
        settingsStore =
            std::make_unique<SettingsStore>(AppPaths(dataHome), SystemClock::instance());
        store = std::make_unique<EphemoraStore>(
            *settingsStore,
            EphemoraStore::Services{SystemClock::instance(), trash, desktop, theme, &disk});
        interface = std::make_unique<CommandInterface>(AppPaths(dataHome).dataFolder());
        connection = bus.connect(u"program"_s);
        if (!interface->exportOn(connection) || !connection.registerService(programName)) {
            qFatal("cannot offer the interface on the private bus");
        }
        interface->attach(*store);
    }

    static Program& shared()
    {
        static Program program;
        return program;
    }

    // Puts the paths on the list, or takes them off, untimed, as the next benchmark needs.
    void list(const QStringList& paths) { store->admission().addFiles(paths, std::nullopt, false); }
    void unlist(const QStringList& paths)
    {
        QStringList ids;
        for (const QString& path : paths) {
            if (const qsizetype row = store->list().rowOfPath(path); row >= 0) {
                ids.append(store->items().at(row).id);
            }
        }
        store->removeManyFromList(ids);
    }
};

QDBusMessage callOf(const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(programName, QLatin1String(CommandMessages::objectPath),
                                       u"io.github.ephemora.Ephemora1"_s, method);
    call.setArguments(arguments);
    return call;
}

// What a long call cost the program while it served it.
struct Serving {
    double longestBlock = 0; // of the event loop, seconds
    double worstStatus = 0;  // a Status asked meanwhile, seconds
    QDBusMessage reply;
};

// Sends the call from a client of its own and, from another, asks Status again and again until
// the call is answered; meanwhile the event loop here serves both (longestBlock measures it).
Serving serve(Program& program, const QDBusMessage& call)
{
    Serving serving;
    std::atomic<bool> answered{false};
    std::atomic<bool> statusDone{false};
    const QString address = program.bus.address();
    std::unique_ptr<QThread> caller(QThread::create([&] {
        QDBusConnection bus = QDBusConnection::connectToBus(address, u"caller"_s);
        serving.reply = bus.call(call, QDBus::Block, std::numeric_limits<int>::max());
        answered = true;
    }));
    std::unique_ptr<QThread> asker(QThread::create([&] {
        QDBusConnection bus = QDBusConnection::connectToBus(address, u"asker"_s);
        const QDBusMessage status = callOf(u"Status"_s);
        while (!answered) {
            QElapsedTimer waited;
            waited.start();
            const QDBusMessage reply = bus.call(status, QDBus::Block, 60'000);
            if (reply.type() != QDBusMessage::ReplyMessage) {
                qFatal("Status failed: %s", qPrintable(reply.errorMessage()));
            }
            serving.worstStatus =
                std::max(serving.worstStatus, double(waited.nsecsElapsed()) / 1e9);
        }
        statusDone = true;
    }));

    serving.longestBlock = longestBlock(
        [&] {
            asker->start();
            caller->start();
        },
        [&] { return answered && statusDone; });
    caller->wait();
    asker->wait();
    QDBusConnection::disconnectFromBus(u"caller"_s);
    QDBusConnection::disconnectFromBus(u"asker"_s);
    if (serving.reply.type() != QDBusMessage::ReplyMessage) {
        qFatal("the call failed: %s", qPrintable(serving.reply.errorMessage()));
    }
    return serving;
}

// Runs the call once per iteration, prepare() untimed before it; records the longest wait of the
// event loop and of a Status under name.
template <class Prepare, class Check>
void measureServing(benchmark::State& state, const std::string& name, Prepare prepare,
                    const QDBusMessage& call, Check check)
{
    Program& program = Program::shared();
    double blocks = 0;
    double statuses = 0;
    for (auto _ : state) {
        prepare(program);
        const Serving serving = serve(program, call);
        state.SetIterationTime(serving.longestBlock);
        blocks += serving.longestBlock;
        statuses += serving.worstStatus;
        if (!check(program, serving.reply)) {
            state.SkipWithError("the call did not do what it was asked");
        }
    }
    BenchSupport::record(name + " block", blocks / double(state.iterations()));
    BenchSupport::record(name + " status", statuses / double(state.iterations()));
}

// Every path of an Apply answered as done.
bool allDone(const QDBusMessage& reply, qsizetype paths)
{
    const QList<PathAnswer> answers =
        qdbus_cast<QList<PathAnswer>>(reply.arguments().value(0).value<QDBusArgument>());
    return answers.size() == paths &&
           std::all_of(answers.cbegin(), answers.cend(),
                       [](const PathAnswer& answer) { return answer.error.isEmpty(); });
}

// What the command line's --list --json asks for: the document in a file handed over.
void listJsonFile(benchmark::State& state)
{
    measureServing(
        state, "list json file", [](Program&) {}, callOf(u"ListJsonFile"_s),
        [](Program&, const QDBusMessage& reply) {
            const auto file = qdbus_cast<QDBusUnixFileDescriptor>(reply.arguments().value(0));
            struct stat info = {};
            return file.isValid() && ::fstat(file.fileDescriptor(), &info) == 0 &&
                   info.st_size > listed * 100;
        });
}

// The same document in the answer, through the bus.
void listJsonInTheAnswer(benchmark::State& state)
{
    measureServing(
        state, "list json", [](Program&) {}, callOf(u"ListJson"_s),
        [](Program&, const QDBusMessage& reply) {
            return reply.arguments().value(0).toByteArray().size() > listed * 100;
        });
}

void applyRetime(benchmark::State& state)
{
    Program& program = Program::shared();
    measureServing(
        state, "apply retime", [](Program&) {},
        callOf(u"Apply"_s, {u"Retime"_s, program.actedPaths, 60u}),
        [](Program& p, const QDBusMessage& reply) { return allDone(reply, p.actedPaths.size()); });
}

void applyRemove(benchmark::State& state)
{
    Program& program = Program::shared();
    measureServing(
        state, "apply remove", [](Program& p) { p.list(p.actedPaths); },
        callOf(u"Apply"_s, {u"Remove"_s, program.actedPaths, 0u}),
        [](Program& p, const QDBusMessage& reply) {
            return allDone(reply, p.actedPaths.size()) && p.store->items().size() == listed - acted;
        });
    program.list(program.actedPaths);
}

void applyAdd(benchmark::State& state)
{
    Program& program = Program::shared();
    measureServing(
        state, "apply add", [](Program& p) { p.unlist(p.newPaths); },
        callOf(u"Apply"_s, {u"Add"_s, program.newPaths, 0u}),
        [](Program& p, const QDBusMessage& reply) {
            return allDone(reply, p.newPaths.size()) && p.store->items().size() == listed + acted;
        });
    program.unlist(program.newPaths);
}

const BenchSupport::Target listJsonStatus{
    "longest wait of a Status while the list of 100,000 items is handed over in JSON",
    BenchSupport::meanTime("list json file status", "wall"), BenchSupport::atMost(50)};
const BenchSupport::Target listJsonBlock{"longest wait of the event loop meanwhile",
                                         BenchSupport::meanTime("list json file block", "wall"),
                                         BenchSupport::atMost(50)};
const BenchSupport::Info listJsonAnswerStatus{
    "longest wait of a Status while the same JSON goes in the answer, through the bus",
    BenchSupport::meanTime("list json status", "wall")};
const BenchSupport::Info listJsonAnswerBlock{"longest wait of the event loop meanwhile",
                                             BenchSupport::meanTime("list json block", "wall")};
const BenchSupport::Target retimeBlock{
    "longest wait of the event loop during a Retime of 10,000 paths, 100,000 listed",
    BenchSupport::meanTime("apply retime block", "wall"), BenchSupport::atMost(50)};
const BenchSupport::Target removeBlock{
    "longest wait of the event loop during a Remove of 10,000 paths, 100,000 listed",
    BenchSupport::meanTime("apply remove block", "wall"), BenchSupport::atMost(50)};
const BenchSupport::Target addBlock{
    "longest wait of the event loop during an Add of 10,000 paths, 100,000 listed",
    BenchSupport::meanTime("apply add block", "wall"), BenchSupport::atMost(50)};
const BenchSupport::Info applyStatus{"longest wait of a Status during the Remove of 10,000 paths",
                                     BenchSupport::meanTime("apply remove status", "wall")};

// --- The command line's --add of 10,000 paths ----------------------------------------------

// Runs a program to its end with the event loop turning, so that the program here can answer it.
bool runToEnd(const QString& program, const QStringList& arguments,
              const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        return false;
    }
    loop.exec();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A data home of its own, listing the same 100,000 paths, and a bus on which no program runs.
struct Offline {
    QTemporaryDir root;
    PrivateBus bus;
    QString stateFile;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    Offline()
    {
        QFile::copy(Program::shared().dataHome + u"/Ephemora/state.json"_s,
                    root.filePath(u"listed.json"_s));
        stateFile = root.filePath(u"data/Ephemora/state.json"_s);
        environment.insert(u"XDG_DATA_HOME"_s, root.filePath(u"data"_s));
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    }

    void reset()
    {
        QDir().mkpath(root.filePath(u"data/Ephemora"_s));
        QFile::remove(stateFile);
        QFile::copy(root.filePath(u"listed.json"_s), stateFile);
    }

    static Offline& shared()
    {
        static Offline offline;
        return offline;
    }
};

QStringList addArguments()
{
    return QStringList{u"--add"_s} + Program::shared().newPaths;
}

void addOffline(benchmark::State& state)
{
    Offline& offline = Offline::shared();
    const QStringList arguments = addArguments();
    BenchSupport::measure(
        state, "add offline", [&] { offline.reset(); },
        [&] {
            if (!runToEnd(QStringLiteral(EPHEMORA_PROGRAM), arguments, offline.environment)) {
                state.SkipWithError("ephemora --add failed");
            }
        });
}

void addThroughProgram(benchmark::State& state)
{
    Program& program = Program::shared();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_DATA_HOME"_s, program.dataHome);
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, program.bus.address());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    const QStringList arguments = addArguments();
    BenchSupport::measure(
        state, "add through program", [&] { program.unlist(program.newPaths); },
        [&] {
            if (!runToEnd(QStringLiteral(EPHEMORA_PROGRAM), arguments, environment)) {
                state.SkipWithError("ephemora --add failed");
            }
        });
    if (program.store->items().size() != listed + acted) {
        state.SkipWithError("not every path was added");
    }
    program.unlist(program.newPaths);
}

void statOfPaths(benchmark::State& state)
{
    const QStringList arguments = Program::shared().newPaths;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    BenchSupport::measure(state, "stat", [&] {
        if (!runToEnd(u"stat"_s, arguments, environment)) {
            state.SkipWithError("stat failed");
        }
    });
}

const BenchSupport::Target addOfflineTarget{
    "ephemora --add of 10,000 paths, 100,000 listed, no program running, vs stat(1)",
    BenchSupport::ratio("add offline", "stat"), BenchSupport::atMost(2.0)};
const BenchSupport::Target addThroughProgramTarget{
    "ephemora --add of 10,000 paths through the program, 100,000 listed, vs stat(1)",
    BenchSupport::ratio("add through program", "stat"), BenchSupport::atMost(2.0)};

} // namespace

BENCHMARK(listJsonFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(listJsonInTheAnswer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(applyRetime)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(applyRemove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(applyAdd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(addOffline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(addThroughProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(statOfPaths)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
