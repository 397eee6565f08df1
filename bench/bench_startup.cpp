// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's start with 100,000 items listed, against its start with none: from the launch to
// its tray item registered with the tray's watcher (a watcher of the benchmark's own, on a bus of
// its own, the display an Xvfb of its own), and the memory the program holds once it is idle.

#include "BenchData.h"
#include "BenchSupport.h"
#include "PrivateBus.h"
#include "XvfbServer.h"
#include "core/model/Clock.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString watcherName = u"org.kde.StatusNotifierWatcher"_s;
const QString watcherPath = u"/StatusNotifierWatcher"_s;

// The tray's watcher: a host is there, and each item that registers is noted.
class Watcher final : public QDBusVirtualObject {
public:
    std::function<void()> registered;

    QString introspect(const QString&) const override
    {
        return uR"(<interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface>)"_s;
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        if (message.interface() == u"org.freedesktop.DBus.Properties"_s) {
            if (member == u"Get"_s) {
                connection.send(message.createReply(QVariant::fromValue(
                    QDBusVariant(property(message.arguments().value(1).toString())))));
                return true;
            }
            if (member == u"GetAll"_s) {
                QVariantMap all;
                for (const QString& key :
                     {u"RegisteredStatusNotifierItems"_s, u"IsStatusNotifierHostRegistered"_s,
                      u"ProtocolVersion"_s}) {
                    all.insert(key, property(key));
                }
                connection.send(message.createReply(all));
                return true;
            }
            return false;
        }
        if (member == u"RegisterStatusNotifierItem"_s) {
            connection.send(message.createReply());
            if (registered) {
                registered();
            }
            return true;
        }
        if (member == u"RegisterStatusNotifierHost"_s) {
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

private:
    static QVariant property(const QString& name)
    {
        if (name == u"RegisteredStatusNotifierItems"_s) {
            return QStringList();
        }
        if (name == u"IsStatusNotifierHostRegistered"_s) {
            return true;
        }
        return 0;
    }
};

// The display, the bus and its watcher, and a data home listing 100,000 real files.
struct Desktop {
    QTemporaryDir root;
    XvfbServer display;
    PrivateBus bus;
    Watcher watcher;
    QDBusConnection connection{QString()};
    QString listed;

    Desktop()
    {
        if (display.display().isEmpty()) {
            qFatal("cannot start Xvfb");
        }
        connection = bus.connect(u"tray"_s);
        if (!connection.registerVirtualObject(watcherPath, &watcher) ||
            !connection.registerService(watcherName)) {
            qFatal("cannot take the watcher's name on the private bus");
        }
        const QStringList paths =
            BenchData::makeEmptyFiles(root.filePath(u"files"_s), 100'000, "file-", "txt");
        BenchData::writeStateFile(root.filePath(u"listed"_s), paths, SystemClock::instance().now(),
                                  SystemClock::instance().now() + 24h * 30);
        listed = root.filePath(u"listed/Ephemora/state.json"_s);
    }

    static Desktop& shared()
    {
        static Desktop desktop;
        return desktop;
    }
};

// The program's resident memory, in bytes; 0 when it cannot be read.
double residentBytes(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
        }
    }
    return 0;
}

// Waits with the event loop turning until done() says so or the time is up.
template <class Done>
bool waitFor(Done done, std::chrono::milliseconds patience)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, &loop, [&] {
        if (done() || std::chrono::milliseconds(clock.elapsed()) > patience) {
            loop.quit();
        }
    });
    beat.start(1);
    if (!done()) {
        loop.exec();
    }
    return done();
}

// One start of the program on a fresh data home (listing every file, or none): the time to its
// tray item; and, a second after, its resident memory under memoryName.
void start(benchmark::State& state, bool withItems, const std::string& name,
           const std::string& memoryName)
{
    Desktop& desktop = Desktop::shared();
    double total = 0;
    double memory = 0;
    for (auto _ : state) {
        QTemporaryDir home;
        const QString data = home.filePath(u"data"_s);
        QDir().mkpath(data + u"/Ephemora"_s);
        if (withItems) {
            QFile::copy(desktop.listed, data + u"/Ephemora/state.json"_s);
        } else {
            BenchData::writeStateFile(data, {}, SystemClock::instance().now(),
                                      SystemClock::instance().now());
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, home.path());
        environment.insert(u"XDG_DATA_HOME"_s, data);
        environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        environment.insert(u"XDG_CACHE_HOME"_s, home.filePath(u"cache"_s));
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, desktop.bus.address());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        environment.insert(u"DISPLAY"_s, desktop.display.display());
        environment.remove(u"WAYLAND_DISPLAY"_s);
        environment.remove(u"XDG_SESSION_TYPE"_s);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.setStandardErrorFile(QProcess::nullDevice());

        bool registered = false;
        double seconds = 0;
        QElapsedTimer clock;
        desktop.watcher.registered = [&] {
            seconds = double(clock.nsecsElapsed()) / 1e9;
            registered = true;
        };
        clock.start();
        program.start(QStringLiteral(EPHEMORA_PROGRAM), {});
        const bool up = waitFor([&] { return registered; }, 20s);
        desktop.watcher.registered = {};
        if (!up) {
            state.SkipWithError("the program registered no tray item");
        }
        state.SetIterationTime(seconds);
        total += seconds;
        // Idle: its start's work done, the first tick and save behind it.
        waitFor([] { return false; }, 1500ms);
        memory += residentBytes(program.processId());
        ::kill(pid_t(program.processId()), SIGTERM);
        if (!program.waitForFinished(10'000)) {
            program.kill();
            program.waitForFinished();
            state.SkipWithError("the program did not end on SIGTERM");
        }
    }
    BenchSupport::record(name, total / double(state.iterations()));
    BenchSupport::record(memoryName, memory / double(state.iterations()));
}

void startWithItems(benchmark::State& state)
{
    start(state, true, "start 100k", "memory 100k");
}

void startEmpty(benchmark::State& state)
{
    start(state, false, "start empty", "memory empty");
}

// Resident memory in MiB, the median of the rounds.
BenchSupport::FigureSource mebibytes(std::string name)
{
    return [name = std::move(name)]() -> std::optional<BenchSupport::Figure> {
        if (!BenchSupport::results().count(name)) {
            return std::nullopt;
        }
        std::vector<double> values;
        for (const double bytes : BenchSupport::results().at(name)) {
            values.push_back(bytes / (1024.0 * 1024.0));
        }
        return BenchSupport::fromRounds(values, " MiB", "");
    };
}

const BenchSupport::Target startTarget{"start to the tray item registered, 100,000 items vs none",
                                       BenchSupport::ratio("start 100k", "start empty"),
                                       BenchSupport::atMost(3.0)};
const BenchSupport::Info startEmptyInfo{"start to the tray item registered, no item",
                                        BenchSupport::meanTime("start empty", "wall")};
const BenchSupport::Target memoryTarget{"resident memory once idle, 100,000 items",
                                        mebibytes("memory 100k"), BenchSupport::atMost(80)};
const BenchSupport::Info memoryEmptyInfo{"resident memory once idle, no item",
                                         mebibytes("memory empty")};

} // namespace

BENCHMARK(startWithItems)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(startEmpty)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
