// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The interface for scripts on a bus of the test's own: the running program's side with a
// store of the test's, and the command line's side through the generated proxy.

#include "BusSync.h"
#include "PrivateBus.h"
#include "StoreFixture.h"
#include "core/commands/CommandJson.h"
#include "core/commands/ItemCommands.h"
#include "core/engine/DiskWork.h"
#include "platform/dbus/CommandClient.h"
#include "platform/dbus/CommandInterface.h"
#include "platform/dbus/CommandMessages.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using Status = PathOutcome::Status;

namespace {

const QString service = u"io.github.ephemora.Test"_s;

// Counts a signal as another peer on the bus receives it.
class SignalCounter : public QObject {
    Q_OBJECT
public:
    int count = 0;
public slots:
    void received() { ++count; }
};

// A program that takes a call on paths, does it (or not: the caller cannot tell) and leaves the
// bus before it answers.
class GoesAwayUnanswered : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.ephemora.Ephemora1")
public:
    std::function<void()> leave;
public slots:
    void Apply(const QString&, const QStringList&, uint)
    {
        setDelayedReply(true);
        QTimer::singleShot(0, this, [this] { leave(); });
    }
};

} // namespace

class TestCommandInterface : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<ThreadedDiskWork> m_disk;
    std::unique_ptr<EphemoraStore> m_store;
    std::unique_ptr<CommandInterface> m_interface;
    QDBusConnection m_program{QString()};

    // The program's side: the object exported, then the name taken, as the program does.
    void offer(bool attach = true)
    {
        m_program = m_bus->connect(u"program"_s);
        m_interface = std::make_unique<CommandInterface>(m_fixture->dataFolder());
        QVERIFY(m_interface->exportOn(m_program));
        QVERIFY(m_program.registerService(service));
        if (attach) {
            m_interface->attach(*m_store);
        }
    }

    CommandReport send(const CommandRequest& request)
    {
        CommandClient client(m_bus->connect(u"script"_s), service);
        return client.run(request);
    }

    // A raw call, as a script with gdbus makes it.
    QDBusMessage call(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(service, QLatin1String(CommandMessages::objectPath),
                                           QLatin1String(CommandMessages::interfaceName), method);
        message.setArguments(arguments);
        const QDBusPendingCall pending = m_bus->connect(u"gdbus"_s).asyncCall(message);
        if (!BusSync::waitForAnswer(pending)) {
            return {};
        }
        return pending.reply();
    }

private slots:
    void init()
    {
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY(m_bus->isValid());
        m_fixture = std::make_unique<StoreFixture>();
        m_fixture->makeSettingsStore();
        // File work off the event loop, as in the program: answers come once it is done.
        m_disk = std::make_unique<ThreadedDiskWork>();
        m_store = std::make_unique<EphemoraStore>(
            *m_fixture->settingsStore,
            EphemoraStore::Services{m_fixture->clock, m_fixture->trash, m_fixture->desktop,
                                    m_fixture->theme, m_disk.get()});
    }

    void cleanup()
    {
        m_interface.reset();
        m_store.reset();
        m_disk.reset();
        m_fixture.reset();
        m_bus.reset();
    }

    void tellsItsDataFolder()
    {
        offer();
        CommandClient client(m_bus->connect(u"script"_s), service);
        QCOMPARE(client.dataFolder(), m_fixture->dataFolder());
        CommandClient nobody(m_bus->connect(u"other"_s), u"io.github.ephemora.Nobody"_s);
        QCOMPARE(nobody.dataFolder(), QString());
    }

    void actsOnTheStore()
    {
        offer();
        const QString a = m_fixture->makeFile(u"a.txt"_s, "a");
        const QString b = m_fixture->makeFile(u"b.txt"_s, "b");

        CommandReport report = send({CommandAction::Add, {a, b}, 90});
        QVERIFY(report.ok());
        QCOMPARE(report.outcomes.at(1).results, QStringList{b});
        QCOMPARE(m_store->items().size(), 2);
        QCOMPARE(m_store->items().at(0).expiresAt, m_fixture->clock.now() + 90min);

        QVERIFY(send({CommandAction::Lock, {a}, {}}).ok());
        QVERIFY(m_store->items().at(0).locked);
        QVERIFY(send({CommandAction::Unlock, {a}, {}}).ok());
        QVERIFY(!m_store->items().at(0).locked);
        QVERIFY(send({CommandAction::Retime, {b}, 1440}).ok());
        QCOMPARE(m_store->items().at(1).expiresAt, m_fixture->clock.now() + 1440min);
        QVERIFY(send({CommandAction::Pause, {}, {}}).ok());
        QVERIFY(m_store->settings().pauseAllCountdowns);
        QVERIFY(send({CommandAction::Resume, {}, {}}).ok());
        QVERIFY(!m_store->settings().pauseAllCountdowns);

        // Delete now answers once the file is in the Recovery folder.
        report = send({CommandAction::DeleteNow, {a}, {}});
        QVERIFY(report.ok());
        QVERIFY(!QFile::exists(a));
        QCOMPARE(m_store->items().size(), 1);
        QCOMPARE(m_store->recovery().records().size(), 1);

        report = send({CommandAction::Restore, {a}, {}});
        QVERIFY(report.ok());
        QCOMPARE(report.outcomes.first().results, QStringList{a});
        QVERIFY(QFile::exists(a));
        QVERIFY(m_store->recovery().records().isEmpty());

        QVERIFY(send({CommandAction::Remove, {b}, {}}).ok());
        QVERIFY(m_store->items().isEmpty());
        QVERIFY(QFile::exists(b));
    }

    // What the program answers over the bus is what a run on the data folder answers.
    void answersAsTheDataFolderWould()
    {
        offer();
        const QString a = m_fixture->makeFile(u"a.txt"_s);
        const QString b = m_fixture->makeFile(u"Café b.txt"_s);
        const QString c = m_fixture->makeFile(u"c.txt"_s);
        m_store->admission().addFiles({a, b, c}, 60, false);
        m_store->lockItem(m_store->items().at(1).id);
        m_store->deleteNow(m_store->items().at(2));
        QTRY_VERIFY(!m_store->disposals().isPassRunning());
        m_fixture->clock.advance(90s);
        ItemCommands local(*m_store);

        const CommandReport list = send({CommandAction::List, {}, {}});
        QVERIFY(list.ok());
        QCOMPARE(list.items.size(), 2);
        for (qsizetype i = 0; i < list.items.size(); ++i) {
            QCOMPARE(list.items.at(i).item.id, local.list().at(i).item.id);
            QCOMPARE(list.items.at(i).item.path, local.list().at(i).item.path);
            QCOMPARE(list.items.at(i).item.displayName, local.list().at(i).item.displayName);
            QCOMPARE(list.items.at(i).item.addedAt, local.list().at(i).item.addedAt);
            QCOMPARE(list.items.at(i).item.expiresAt, local.list().at(i).item.expiresAt);
            QCOMPARE(list.items.at(i).item.locked, local.list().at(i).item.locked);
            QCOMPARE(list.items.at(i).secondsLeft, local.list().at(i).secondsLeft);
            QCOMPARE(list.items.at(i).failure, local.list().at(i).failure);
        }

        // The list as JSON comes written already, as the data folder's run would print it.
        CommandClient client(m_bus->connect(u"json"_s), service);
        const CommandReport json = client.run({CommandAction::List, {}, {}}, true);
        QVERIFY(json.ok());
        QCOMPARE(json.itemsJson, CommandJson::encodeItems(local.list()));
        // It came in a file of its own, which no one can change; the same document also comes
        // in the answer itself, for a caller that cannot take a file.
        QDBusConnection caller = m_bus->connect(u"caller"_s);
        const QDBusPendingCall inFile = caller.asyncCall(
            QDBusMessage::createMethodCall(service, QLatin1String(CommandMessages::objectPath),
                                           u"io.github.ephemora.Ephemora1"_s, u"ListJsonFile"_s));
        QVERIFY(BusSync::waitForAnswer(inFile));
        const auto file = qdbus_cast<QDBusUnixFileDescriptor>(inFile.reply().arguments().value(0));
        QVERIFY(file.isValid());
        QCOMPARE(::write(file.fileDescriptor(), "x", 1), -1);
        const QDBusPendingCall inAnswer = caller.asyncCall(
            QDBusMessage::createMethodCall(service, QLatin1String(CommandMessages::objectPath),
                                           u"io.github.ephemora.Ephemora1"_s, u"ListJson"_s));
        QVERIFY(BusSync::waitForAnswer(inAnswer));
        QCOMPARE(inAnswer.reply().arguments().value(0).toByteArray(), json.itemsJson);

        const CommandReport recovery = send({CommandAction::Recovery, {}, {}});
        QCOMPARE(recovery.records.size(), 1);
        QCOMPARE(recovery.records.first().record, local.recovery().first().record);

        const CommandReport status = send({CommandAction::Status, {}, {}});
        StoreStatus expected = local.status();
        expected.running = true;
        QCOMPARE(status.status.running, true);
        QCOMPARE(status.status.paused, expected.paused);
        QCOMPARE(status.status.items, expected.items);
        QCOMPARE(status.status.locked, expected.locked);
        QCOMPARE(status.status.inRecovery, expected.inRecovery);
        QCOMPARE(status.status.nextExpiry, expected.nextExpiry);
        QCOMPARE(status.status.nextName, expected.nextName);
        QCOMPARE(status.status.nextPath, expected.nextPath);
        QCOMPARE(status.status.dataFolder, expected.dataFolder);
    }

    void refusalsAreNamedErrors_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments"); // "DATA" for the data folder
        QTest::addColumn<QString>("error");

        const QString prefix = u"io.github.ephemora.Ephemora1.Error."_s;
        const QVariant unlisted = u"/tmp/not-listed"_s;
        QTest::newRow("relative") << u"Lock"_s << QVariantList{u"a.txt"_s}
                                  << prefix + u"InvalidPath"_s;
        QTest::newRow("empty") << u"Remove"_s << QVariantList{QString()}
                               << prefix + u"InvalidPath"_s;
        QTest::newRow("a URI is not a path")
            << u"Add"_s << QVariantList{u"file:///tmp"_s, 0u} << prefix + u"InvalidPath"_s;
        QTest::newRow("the data folder")
            << u"DeleteNow"_s << QVariantList{u"DATA"_s} << prefix + u"OwnData"_s;
        QTest::newRow("added: the data folder")
            << u"Add"_s << QVariantList{u"DATA"_s, 0u} << prefix + u"OwnData"_s;
        QTest::newRow("lock: unlisted")
            << u"Lock"_s << QVariantList{unlisted} << prefix + u"NotListed"_s;
        QTest::newRow("unlock: unlisted")
            << u"Unlock"_s << QVariantList{unlisted} << prefix + u"NotListed"_s;
        QTest::newRow("retime: unlisted")
            << u"Retime"_s << QVariantList{unlisted, 60u} << prefix + u"NotListed"_s;
        QTest::newRow("remove: unlisted")
            << u"Remove"_s << QVariantList{unlisted} << prefix + u"NotListed"_s;
        // An arbitrary file is never disposed of: only what is listed.
        QTest::newRow("delete now: unlisted, though it is there")
            << u"DeleteNow"_s << QVariantList{u"UNLISTED"_s} << prefix + u"NotListed"_s;
        QTest::newRow("restore: no record")
            << u"Restore"_s << QVariantList{unlisted} << prefix + u"NotInRecovery"_s;
        QTest::newRow("add: nothing there")
            << u"Add"_s << QVariantList{unlisted, 0u} << prefix + u"NotFound"_s;
        QTest::newRow("add: over a year")
            << u"Add"_s << QVariantList{u"LISTED"_s, 525601u} << prefix + u"InvalidDuration"_s;
        QTest::newRow("retime: no minute")
            << u"Retime"_s << QVariantList{u"LISTED"_s, 0u} << prefix + u"InvalidDuration"_s;
    }

    void refusalsAreNamedErrors()
    {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, error);
        offer();
        const QString listed = m_fixture->makeFile(u"listed.txt"_s);
        const QString unlisted = m_fixture->makeFile(u"unlisted.txt"_s);
        m_store->admission().addFiles({listed}, 60, false);
        const QList<EphemoraItem> before = m_store->items();
        for (QVariant& argument : arguments) {
            if (argument == u"DATA"_s) {
                argument = m_fixture->dataFolder();
            } else if (argument == u"LISTED"_s) {
                argument = listed;
            } else if (argument == u"UNLISTED"_s) {
                argument = unlisted;
            }
        }

        const QDBusMessage reply = call(method, arguments);

        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), error);
        QVERIFY(!reply.errorMessage().isEmpty());
        QCOMPARE(m_store->items(), before);
        QVERIFY(QFile::exists(unlisted));
    }

    // A lock that comes while the item's file is being disposed of cannot hold: it is refused,
    // with its own name, never answered as done.
    void aChangeTooLateIsANamedError()
    {
        offer();
        m_store->settingsStore().update([this] {
            EphemoraSettings settings = m_store->settings();
            settings.useRecoveryWindow = false;
            settings.useTrash = true;
            return settings;
        }());
        const QString path = m_fixture->makeFile(u"big.iso"_s);
        m_store->admission().addFiles({path}, 1, false);
        m_fixture->clock.advance(2min);
        // From the disk's thread, while the file goes: a script's Lock, waited for there.
        QDBusMessage reply;
        const QDBusConnection script = m_bus->connect(u"script"_s);
        m_fixture->trash.beforeEachCall = [&](qsizetype) {
            QDBusMessage lock = QDBusMessage::createMethodCall(
                service, QLatin1String(CommandMessages::objectPath),
                QLatin1String(CommandMessages::interfaceName), u"Lock"_s);
            lock.setArguments({path});
            reply = QDBusConnection(script).call(lock, QDBus::Block, 30000);
        };
        QSignalSpy finished(m_store.get(), &EphemoraStore::expiryPassFinished);

        m_store->deleteExpiredItems();
        QVERIFY(finished.wait(30000));

        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), u"io.github.ephemora.Ephemora1.Error.BeingDisposedOf"_s);
        QVERIFY(m_store->items().isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    void failureCarriesTheReason()
    {
        offer();
        m_store->settingsStore().update([this] {
            EphemoraSettings settings = m_store->settings();
            settings.useRecoveryWindow = false;
            settings.useTrash = true;
            return settings;
        }());
        m_fixture->trash.failWith(EACCES);
        const QString path = m_fixture->makeFile(u"a.txt"_s);
        m_store->admission().addFiles({path});

        const CommandReport report = send({CommandAction::DeleteNow, {path}, {}});

        QCOMPARE(report.outcomes.first().status, Status::Failed);
        QCOMPARE(report.outcomes.first().reason, FsResult::failure(EACCES).message());
        QCOMPARE(m_store->items().size(), 1);
    }

    void callsBeforeTheStoreWaitForIt()
    {
        offer(false);
        const QString path = m_fixture->makeFile(u"a.txt"_s);
        m_store->admission().addFiles({path}, 60, false);
        QDBusMessage lock = QDBusMessage::createMethodCall(
            service, QLatin1String(CommandMessages::objectPath),
            QLatin1String(CommandMessages::interfaceName), u"Lock"_s);
        lock.setArguments({path});
        const QDBusConnection script = m_bus->connect(u"script"_s);
        const QDBusPendingCall pending = QDBusConnection(script).asyncCall(lock);
        QDBusPendingCallWatcher watcher(pending);
        QSignalSpy answered(&watcher, &QDBusPendingCallWatcher::finished);
        // The call has reached the program (a later one of the same peer has its answer)...
        QVERIFY(BusSync::roundTrip(m_program));
        QVERIFY(BusSync::roundTrip(script));
        QCOMPARE(answered.size(), 0);
        QVERIFY(!m_store->items().first().locked);

        // ...and is done once the store is there.
        m_interface->attach(*m_store);
        QVERIFY(answered.wait());
        QVERIFY(!pending.isError());
        QVERIFY(m_store->items().first().locked);
    }

    // Many paths in one call: one outcome each, in the order given, for scripts and gdbus alike.
    void manyPathsHaveAnOutcomeEach()
    {
        offer();
        const QString a = m_fixture->makeFile(u"a.txt"_s);
        const QString b = m_fixture->makeFile(u"b.txt"_s);
        const QString c = m_fixture->makeFile(u"c.txt"_s);
        const QString unlisted = m_fixture->makeFile(u"unlisted.txt"_s);
        m_store->admission().addFiles({a, b, c}, 60, false);

        const CommandReport report =
            send({CommandAction::Remove, {a, unlisted, u"relative"_s, c}, {}});
        QCOMPARE(report.outcomes.size(), 4);
        QVERIFY(report.outcomes.at(0).ok());
        QCOMPARE(report.outcomes.at(1).status, Status::NotListed);
        QCOMPARE(report.outcomes.at(1).path, unlisted);
        QCOMPARE(report.outcomes.at(2).status, Status::InvalidPath);
        QVERIFY(report.outcomes.at(3).ok());
        QCOMPARE(m_store->items().size(), 1);
        QCOMPARE(m_store->items().first().path, b);

        const QDBusMessage reply = call(u"Apply"_s, {u"Add"_s, QStringList{c, unlisted}, 0u});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        const auto answers = qdbus_cast<QList<PathAnswer>>(reply.arguments().value(0));
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers.at(0).error, QString());
        QCOMPARE(answers.at(0).results, QStringList{c});
        QCOMPARE(answers.at(1).results, QStringList{unlisted});
        QCOMPARE(m_store->items().size(), 3);

        const QDBusMessage unknown = call(u"Apply"_s, {u"Status"_s, QStringList{c}, 0u});
        QCOMPARE(unknown.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(unknown.errorName(), u"org.freedesktop.DBus.Error.InvalidArgs"_s);
    }

    // The program left without an answer: the paths may have been done, so none is reported as
    // not done.
    void noAnswerIsNotNothingDone()
    {
        m_program = m_bus->connect(u"program"_s);
        GoesAwayUnanswered program;
        program.leave = [this] {
            const QString name = m_program.name();
            m_program.unregisterObject(QLatin1String(CommandMessages::objectPath));
            m_program = QDBusConnection(QString());
            QDBusConnection::disconnectFromBus(name);
        };
        QVERIFY(m_program.registerObject(QLatin1String(CommandMessages::objectPath), &program,
                                         QDBusConnection::ExportAllSlots));
        QVERIFY(m_program.registerService(service));

        const CommandReport report = send({CommandAction::Remove, {u"/a"_s, u"/b"_s}, {}});

        QCOMPARE(report.outcomes.size(), 2);
        for (const PathOutcome& outcome : report.outcomes) {
            QCOMPARE(outcome.status, Status::Unanswered);
            QVERIFY(!outcome.reason.isEmpty());
        }
    }

    void itemsChangedOncePerBurst()
    {
        offer();
        const QDBusConnection listener = m_bus->connect(u"listener"_s);
        SignalCounter counter;
        QVERIFY(QDBusConnection(listener).connect(service,
                                                  QLatin1String(CommandMessages::objectPath),
                                                  QLatin1String(CommandMessages::interfaceName),
                                                  u"ItemsChanged"_s, &counter, SLOT(received())));
        BusSync::flush(listener);

        // Three paths added, one locked, one taken off: one burst.
        const QString a = m_fixture->makeFile(u"a.txt"_s);
        m_store->admission().addFiles(
            {a, m_fixture->makeFile(u"b.txt"_s), m_fixture->makeFile(u"c.txt"_s)});
        m_store->lockItem(m_store->items().first().id);
        m_store->removeFromList(m_store->items().last());
        QTRY_COMPARE(counter.count, 1);
        QVERIFY(BusSync::roundTrip(m_program));
        QVERIFY(BusSync::roundTrip(listener));
        QCOMPARE(counter.count, 1);

        // A change through the interface is told too.
        QVERIFY(send({CommandAction::Unlock, {a}, {}}).ok());
        QTRY_COMPARE(counter.count, 2);
        // Nothing changes, nothing is told.
        QVERIFY(send({CommandAction::Status, {}, {}}).ok());
        QVERIFY(BusSync::roundTrip(m_program));
        QVERIFY(BusSync::roundTrip(listener));
        QCOMPARE(counter.count, 2);
    }
};

QTEST_GUILESS_MAIN(TestCommandInterface)
#include "tst_commandinterface.moc"
