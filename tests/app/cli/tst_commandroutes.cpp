// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real ephemora binary and its options for scripts, each case twice: against a running
// instance on a bus of the test's own, and with no instance, on the data folder itself. Both
// must act and answer alike, and leave the same files behind.

#include "BusSync.h"
#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString applicationId = u"io.github.ephemora.Ephemora"_s;

struct Run {
    int status = -1;
    QByteArray out;
    QString errors;
};

// Counts a signal as a peer on the bus receives it.
class SignalCounter : public QObject {
    Q_OBJECT
public:
    int count = 0;
public slots:
    void received() { ++count; }
};

} // namespace

class TestCommandRoutes : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<QProcess> m_instance;
    bool m_running = false;

    QString work(const QString& name) const { return m_root->filePath(u"work/"_s + name); }
    QString dataHome() const { return m_root->filePath(u"data"_s); }

    QString makeFile(const QString& name, const QByteArray& content = "x") const
    {
        QFile file(work(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            qFatal("cannot write a test file");
        }
        return file.fileName();
    }

    QProcessEnvironment environment(const QString& home) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"XDG_SESSION_TYPE"_s,
                                    u"XDG_CURRENT_DESKTOP"_s, u"LANGUAGE"_s}) {
            environment.remove(name);
        }
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_bus->address());
        environment.insert(u"XDG_DATA_HOME"_s, home);
        environment.insert(u"XDG_CONFIG_HOME"_s, m_root->filePath(u"config"_s));
        environment.insert(u"XDG_RUNTIME_DIR"_s, m_root->filePath(u"runtime"_s));
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"LANG"_s, u"C.UTF-8"_s);
        environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        environment.insert(u"TZ"_s, u"UTC"_s);
        return environment;
    }

    Run ephemora(const QStringList& arguments, const QString& home = {})
    {
        QProcess process;
        process.setProcessEnvironment(environment(home.isEmpty() ? dataHome() : home));
        process.setWorkingDirectory(work({}));
        process.start(QStringLiteral(EPHEMORA_PROGRAM), arguments);
        Run run;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            run.errors = u"did not finish"_s;
            return run;
        }
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput();
        run.errors = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // --list --json, --recovery --json or --status --json, read.
    QJsonObject answer(const QString& option)
    {
        const Run run = ephemora({option, u"--json"_s});
        if (run.status != 0) {
            qWarning() << option << run.errors;
            return {};
        }
        return QJsonDocument::fromJson(run.out).object();
    }
    QJsonArray items() { return answer(u"--list"_s).value(u"items"_s).toArray(); }

    QJsonObject itemAt(const QString& path)
    {
        for (const QJsonValue& item : items()) {
            if (item[u"path"_s].toString() == path) {
                return item.toObject();
            }
        }
        return {};
    }

    bool instanceOwnsTheName()
    {
        const QDBusConnection probe = m_bus->connect(u"probe"_s);
        return probe.interface()->isServiceRegistered(applicationId).value();
    }

    void startInstance()
    {
        m_instance = std::make_unique<QProcess>();
        m_instance->setProcessEnvironment(environment(dataHome()));
        m_instance->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_instance->start(QStringLiteral(EPHEMORA_PROGRAM), QStringList{});
        QVERIFY(m_instance->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(instanceOwnsTheName(), 60000);
    }

    void stopInstance()
    {
        if (!m_instance) {
            return;
        }
        // The termination sequence saves the lists.
        m_instance->terminate();
        if (!m_instance->waitForFinished(30000)) {
            m_instance->kill();
            m_instance->waitForFinished();
        }
        m_instance.reset();
    }

    void route(bool running)
    {
        m_running = running;
        if (running) {
            startInstance();
        }
    }

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        QVERIFY(QDir(m_root->path()).mkpath(u"work"_s));
        QVERIFY(QDir(m_root->path()).mkpath(u"runtime"_s));
        QVERIFY(QFile::setPermissions(m_root->filePath(u"runtime"_s),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY(m_bus->isValid());
    }

    void cleanup()
    {
        stopInstance();
        m_bus.reset();
        m_root.reset();
    }

    void addsAndLists_data()
    {
        QTest::addColumn<bool>("running");
        QTest::newRow("through the running instance") << true;
        QTest::newRow("on the data folder") << false;
    }

    void addsAndLists()
    {
        QFETCH(bool, running);
        route(running);
        const QString a = makeFile(u"a.txt"_s);
        QVERIFY(QDir(work({})).mkdir(u"photos"_s));

        Run run = ephemora({u"--add"_s, u"a.txt"_s, work(u"photos"_s), u"--for"_s, u"2h"_s});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.errors, QString());
        run = ephemora({u"--add"_s, u"missing.txt"_s, u"a.txt"_s});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.errors, u"ephemora: \u201c"_s + work(u"missing.txt"_s) +
                                 u"\u201d was not added: no such file or folder\n"_s);

        const QJsonArray listed = items();
        QCOMPARE(listed.size(), 2);
        const QJsonObject first = listed.at(0).toObject();
        QCOMPARE(first[u"path"_s].toString(), a);
        QCOMPARE(first[u"displayName"_s].toString(), u"a.txt"_s);
        QCOMPARE(first[u"locked"_s].toBool(), false);
        QVERIFY(first[u"failure"_s].isNull());
        // Added again without --for: the default lifespan of two hours, counted from then.
        QVERIFY(first[u"secondsLeft"_s].toInteger() > 7000);
        QVERIFY(first[u"secondsLeft"_s].toInteger() <= 7200);
        QVERIFY(first[u"expiresAt"_s].toString().endsWith(u'Z'));
        QCOMPARE(listed.at(1)[u"path"_s].toString(), work(u"photos"_s));

        run = ephemora({u"--list"_s});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.startsWith("NAME "));
        QVERIFY(run.out.contains(a.toUtf8()));

        const QJsonObject status = answer(u"--status"_s);
        QCOMPARE(status[u"running"_s].toBool(), running);
        QCOMPARE(status[u"items"_s].toInt(), 2);
        QCOMPARE(status[u"dataFolder"_s].toString(), dataHome() + u"/Ephemora"_s);
    }

    void changesListedItems_data() { addsAndLists_data(); }

    void changesListedItems()
    {
        QFETCH(bool, running);
        route(running);
        const QString a = makeFile(u"a.txt"_s);
        const QString b = makeFile(u"b.txt"_s);
        QCOMPARE(ephemora({u"--add"_s, a, b, u"--for"_s, u"1h"_s}).status, 0);

        QCOMPARE(ephemora({u"--lock"_s, u"a.txt"_s}).status, 0);
        QCOMPARE(itemAt(a)[u"locked"_s].toBool(), true);
        QCOMPARE(ephemora({u"--unlock"_s, a}).status, 0);
        QCOMPARE(itemAt(a)[u"locked"_s].toBool(), false);

        QCOMPARE(ephemora({u"--retime"_s, u"3d"_s, u"b.txt"_s}).status, 0);
        const qint64 left = itemAt(b)[u"secondsLeft"_s].toInteger();
        QVERIFY2(left > 3 * 86400 - 600 && left <= 3 * 86400, qPrintable(QString::number(left)));

        // A path not on the list is named, and the others are still done.
        const Run run = ephemora({u"--lock"_s, u"c.txt"_s, b});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.errors,
                 u"ephemora: \u201c"_s + work(u"c.txt"_s) + u"\u201d is not on the list\n"_s);
        QCOMPARE(itemAt(b)[u"locked"_s].toBool(), true);

        QCOMPARE(ephemora({u"--remove"_s, a}).status, 0);
        QCOMPARE(items().size(), 1);
        QVERIFY(QFile::exists(a));

        QCOMPARE(ephemora({u"--pause"_s}).status, 0);
        QCOMPARE(answer(u"--status"_s)[u"paused"_s].toBool(), true);
        QCOMPARE(ephemora({u"--resume"_s}).status, 0);
        QCOMPARE(answer(u"--status"_s)[u"paused"_s].toBool(), false);
    }

    void deletesAndRestores_data() { addsAndLists_data(); }

    void deletesAndRestores()
    {
        QFETCH(bool, running);
        route(running);
        const QString a = makeFile(u"a.txt"_s, "the report");
        QCOMPARE(ephemora({u"--add"_s, a}).status, 0);

        Run run = ephemora({u"--delete-now"_s, a});
        QCOMPARE(run.status, 0);
        QVERIFY(!QFile::exists(a));
        QVERIFY(items().isEmpty());
        const QJsonArray records = answer(u"--recovery"_s)[u"records"_s].toArray();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.at(0)[u"originalPath"_s].toString(), a);
        const QString inRecovery = records.at(0)[u"recoveryPath"_s].toString();
        QVERIFY(QFile::exists(inRecovery));
        // Something else took its place meanwhile: it goes back beside it.
        makeFile(u"a.txt"_s, "a newer report");

        run = ephemora({u"--restore"_s, a});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, work(u"a-1.txt"_s).toUtf8() + '\n');
        QVERIFY(!QFile::exists(inRecovery));
        QFile restored(work(u"a-1.txt"_s));
        QVERIFY(restored.open(QIODevice::ReadOnly));
        QCOMPARE(restored.readAll(), QByteArray("the report"));
        QVERIFY(answer(u"--recovery"_s)[u"records"_s].toArray().isEmpty());

        run = ephemora({u"--restore"_s, a});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.errors,
                 u"ephemora: \u201c"_s + a + u"\u201d is not in the Recovery folder\n"_s);
        // Only what is listed is ever deleted.
        run = ephemora({u"--delete-now"_s, a});
        QCOMPARE(run.status, 1);
        QVERIFY(QFile::exists(a));
    }

    void usageErrorsAreTwo_data() { addsAndLists_data(); }

    void usageErrorsAreTwo()
    {
        QFETCH(bool, running);
        route(running);
        for (const QStringList& arguments : {QStringList{u"--bogus"_s}, QStringList{u"--lock"_s},
                                             QStringList{u"--add"_s, u"a"_s, u"--for"_s, u"2y"_s},
                                             QStringList{u"--list"_s, u"--remove"_s}}) {
            const Run run = ephemora(arguments);
            QCOMPARE(run.status, 2);
            QVERIFY(run.out.isEmpty());
            QVERIFY(run.errors.endsWith(u"Try \u201cephemora --help\u201d for the options.\n"_s));
        }
    }

    // The files the instance leaves are those a run on the data folder reads.
    void theInstanceLeavesItsFiles()
    {
        startInstance();
        const QString a = makeFile(u"a.txt"_s);
        QCOMPARE(ephemora({u"--add"_s, a, u"--for"_s, u"45m"_s}).status, 0);
        QCOMPARE(ephemora({u"--lock"_s, a}).status, 0);
        const QJsonArray before = items();
        stopInstance();

        QVERIFY(!instanceOwnsTheName());
        const QJsonObject status = answer(u"--status"_s);
        QCOMPARE(status[u"running"_s].toBool(), false);
        QJsonArray after = items();
        QCOMPARE(after.size(), 1);
        // Everything but the time left, which went on meanwhile.
        QJsonObject was = before.at(0).toObject();
        QJsonObject is = after.at(0).toObject();
        was.remove(u"secondsLeft"_s);
        is.remove(u"secondsLeft"_s);
        QCOMPARE(is, was);
    }

    void theInstanceTellsOfChanges()
    {
        startInstance();
        const QDBusConnection listener = m_bus->connect(u"listener"_s);
        SignalCounter counter;
        QVERIFY(QDBusConnection(listener).connect(applicationId, u"/io/github/ephemora/Ephemora1"_s,
                                                  u"io.github.ephemora.Ephemora1"_s,
                                                  u"ItemsChanged"_s, &counter, SLOT(received())));
        BusSync::flush(listener);

        QCOMPARE(ephemora({u"--add"_s, makeFile(u"a.txt"_s)}).status, 0);
        QTRY_VERIFY(counter.count >= 1);
    }

    // SIGTERM while a long call on paths is under way: the program ends at the end of a slice,
    // the call has its whole answer or none, and the list saved is the one that slice left.
    void aTerminatedInstanceLeavesWholeLists()
    {
        startInstance();
        QStringList paths;
        for (int i = 0; i < 2000; ++i) {
            paths.append(makeFile(u"f%1.txt"_s.arg(i)));
        }
        QCOMPARE(ephemora(QStringList{u"--add"_s} + paths).status, 0);
        QDBusConnection script = m_bus->connect(u"script"_s);
        QDBusMessage remove =
            QDBusMessage::createMethodCall(applicationId, u"/io/github/ephemora/Ephemora1"_s,
                                           u"io.github.ephemora.Ephemora1"_s, u"Apply"_s);
        remove.setArguments({u"Remove"_s, paths, 0u});
        const QDBusPendingCall call = script.asyncCall(remove, 60000);
        BusSync::flush(script);

        m_instance->terminate();
        QVERIFY(m_instance->waitForFinished(30000));
        QCOMPARE(m_instance->exitStatus(), QProcess::NormalExit);
        m_instance.reset();
        QVERIFY(BusSync::waitForAnswer(call, 30000));

        // The slices take the paths in order: what was saved lists the ones after the last
        // slice, in their order, each once.
        const QJsonArray listed = items();
        QVERIFY(listed.size() <= paths.size());
        const QStringList left = paths.mid(paths.size() - listed.size());
        for (qsizetype i = 0; i < listed.size(); ++i) {
            QCOMPARE(listed.at(i)[u"path"_s].toString(), left.at(i));
        }
        if (!call.isError()) {
            QVERIFY(listed.isEmpty());
        }
    }

    // Another data folder than the instance's is not the instance's business.
    void anotherDataFolderIsActedOnDirectly()
    {
        startInstance();
        const QString other = m_root->filePath(u"other-data"_s);
        const QString a = makeFile(u"a.txt"_s);

        QCOMPARE(ephemora({u"--add"_s, a}, other).status, 0);
        const Run run = ephemora({u"--status"_s, u"--json"_s}, other);
        QCOMPARE(run.status, 0);
        const QJsonObject status = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(status[u"running"_s].toBool(), false);
        QCOMPARE(status[u"items"_s].toInt(), 1);
        QVERIFY(items().isEmpty()); // the instance's own list
    }

    // Without an instance, a data folder another process holds is not touched.
    void aHeldDataFolderIsLeftAlone()
    {
        QProcess engine;
        engine.setProcessEnvironment(environment(dataHome()));
        engine.start(QStringLiteral(EPHEMORA_ENGINE_TOOL), QStringList{});
        QVERIFY(engine.waitForStarted());
        // It says so once it holds the folder.
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += engine.readAllStandardOutput()).contains("Watching"),
                                 60000);

        const Run run = ephemora({u"--add"_s, makeFile(u"a.txt"_s)});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.startsWith(u"Another Ephemora (process "_s), qPrintable(run.errors));

        engine.terminate();
        QVERIFY(engine.waitForFinished(30000));
        QVERIFY(items().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCommandRoutes)
#include "tst_commandroutes.moc"
