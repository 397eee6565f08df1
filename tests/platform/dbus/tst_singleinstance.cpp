// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BusSync.h"
#include "PrivateBusTestCase.h"
#include "platform/dbus/SingleInstance.h"
#include "platform/process/CommandLine.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString appId = u"io.github.ephemora.Test"_s;

} // namespace

class TestSingleInstance : public PrivateBusTestCase {
    Q_OBJECT
private slots:
    void firstTakesTheNameAndSecondDefers()
    {
        SingleInstance first(appId, m_bus->connect(u"first"_s));
        QCOMPARE(first.acquire(), SingleInstance::Role::Primary);
        SingleInstance second(appId, m_bus->connect(u"second"_s));
        QCOMPARE(second.acquire(), SingleInstance::Role::Secondary);
        // The one that lost must not have left an object on the bus answering for it.
        QCOMPARE(first.acquire(), SingleInstance::Role::Primary);
    }

    void nameIsFreedWhenThePrimaryEnds()
    {
        {
            SingleInstance first(appId, m_bus->connect(u"first"_s));
            QCOMPARE(first.acquire(), SingleInstance::Role::Primary);
        }
        SingleInstance later(appId, m_bus->connect(u"later"_s));
        QCOMPARE(later.acquire(), SingleInstance::Role::Primary);
    }

    void openHandsThePathsOver_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("one") << QStringList{u"/tmp/report.pdf"_s};
        QTest::newRow("several, in order")
            << QStringList{u"/tmp/b.txt"_s, u"/tmp/a.txt"_s, u"/home/me/Folder"_s};
        QTest::newRow("characters a URI escapes")
            << QStringList{u"/tmp/with space/50% #1?.txt"_s, u"/tmp/Café 😀"_s};
        // QUrl::fromLocalFile made "file://a/b" of it: the host a.
        QTest::newRow("two leading slashes") << QStringList{u"//srv/x"_s};
    }
    void openHandsThePathsOver()
    {
        QFETCH(QStringList, paths);
        SingleInstance primary(appId, m_bus->connect(u"primary"_s));
        QCOMPARE(primary.acquire(), SingleInstance::Role::Primary);
        QSignalSpy opened(&primary, &SingleInstance::openRequested);
        QSignalSpy activated(&primary, &SingleInstance::activateRequested);

        const QDBusPendingCall call =
            SingleInstance::callOpen(m_bus->connect(u"launch"_s), appId, paths);
        QVERIFY(BusSync::waitForAnswer(call));
        QVERIFY2(!call.isError(), qPrintable(call.error().message()));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toStringList(), paths);
        QCOMPARE(activated.size(), 0);
    }

    // The launch that handed the paths over hears which were refused, to name them itself.
    void openNamesWhatWasRefused()
    {
        SingleInstance primary(appId, m_bus->connect(u"primary"_s));
        QCOMPARE(primary.acquire(), SingleInstance::Role::Primary);
        const QStringList own{u"/home/me/.local/share/Ephemora"_s, u"/home/me/new\nline"_s};
        connect(&primary, &SingleInstance::openRequested, this,
                [&primary, &own] { primary.refuseAsOwnData(own); });

        const QDBusPendingCall call = SingleInstance::callOpen(
            m_bus->connect(u"launch"_s), appId, own + QStringList{u"/tmp/fine.txt"_s});
        QVERIFY(BusSync::waitForAnswer(call));
        QVERIFY(call.isError());
        QCOMPARE(SingleInstance::refusedAsOwnData(call.error()), own);

        // The next Open refuses nothing: nothing of the last one is left over.
        disconnect(&primary, &SingleInstance::openRequested, this, nullptr);
        const QDBusPendingCall next =
            SingleInstance::callOpen(m_bus->connect(u"again"_s), appId, {u"/tmp/fine.txt"_s});
        QVERIFY(BusSync::waitForAnswer(next));
        QVERIFY2(!next.isError(), qPrintable(next.error().message()));
        QVERIFY(SingleInstance::refusedAsOwnData(next.error()).isEmpty());
    }

    void activateAsksForThePanel()
    {
        SingleInstance primary(appId, m_bus->connect(u"primary"_s));
        QCOMPARE(primary.acquire(), SingleInstance::Role::Primary);
        QSignalSpy activated(&primary, &SingleInstance::activateRequested);
        QSignalSpy opened(&primary, &SingleInstance::openRequested);

        const QDBusPendingCall call =
            SingleInstance::callActivate(m_bus->connect(u"launch"_s), appId);
        QVERIFY(BusSync::waitForAnswer(call));
        QVERIFY2(!call.isError(), qPrintable(call.error().message()));
        QCOMPARE(activated.size(), 1);
        QCOMPARE(opened.size(), 0);
    }

    void actionsAreTakenByName_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("offered");
        QTest::newRow("add-selection") << u"add-selection"_s << true;
        QTest::newRow("an action we do not offer") << u"quit"_s << false;
        QTest::newRow("no name") << QString() << false;
    }
    void actionsAreTakenByName()
    {
        QFETCH(QString, action);
        QFETCH(bool, offered);
        SingleInstance primary(appId, m_bus->connect(u"primary"_s));
        QCOMPARE(primary.acquire(), SingleInstance::Role::Primary);
        QSignalSpy actions(&primary, &SingleInstance::actionActivated);
        QSignalSpy activated(&primary, &SingleInstance::activateRequested);

        const QDBusPendingCall call =
            SingleInstance::callActivateAction(m_bus->connect(u"launch"_s), appId, action);
        QVERIFY(BusSync::waitForAnswer(call));
        QCOMPARE(call.isError(), !offered);
        QCOMPARE(actions.size(), offered ? 1 : 0);
        if (offered) {
            QCOMPARE(actions.first().first().toString(), action);
        }
        // Not a plain activation in disguise.
        QCOMPARE(activated.size(), 0);
    }

    // A launcher's leave to take the focus reaches the next window we show (Wayland).
    void theActivationTokenIsHandedOn_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("Activate") << u"Activate"_s;
        QTest::newRow("ActivateAction") << u"ActivateAction"_s;
    }
    void theActivationTokenIsHandedOn()
    {
        QFETCH(QString, method);
        qunsetenv("XDG_ACTIVATION_TOKEN");
        SingleInstance primary(appId, m_bus->connect(u"primary"_s));
        QCOMPARE(primary.acquire(), SingleInstance::Role::Primary);

        qputenv("XDG_ACTIVATION_TOKEN", "token-of-the-launch");
        const QVariantMap platformData = SingleInstance::platformDataFromEnvironment();
        qunsetenv("XDG_ACTIVATION_TOKEN");
        const QDBusConnection launch = m_bus->connect(u"launch"_s);
        const QDBusPendingCall call =
            method == u"Activate"_s
                ? SingleInstance::callActivate(launch, appId, platformData)
                : SingleInstance::callActivateAction(
                      launch, appId, QLatin1String(SingleInstance::addSelectionAction),
                      platformData);
        QVERIFY(BusSync::waitForAnswer(call));
        QVERIFY2(!call.isError(), qPrintable(call.error().message()));
        QCOMPARE(qgetenv("XDG_ACTIVATION_TOKEN"), "token-of-the-launch"_ba);
        qunsetenv("XDG_ACTIVATION_TOKEN");
    }

    void openWithoutAnInstanceFails()
    {
        const QDBusPendingCall call =
            SingleInstance::callOpen(m_bus->connect(u"launch"_s), appId, {u"/tmp/x"_s});
        QVERIFY(BusSync::waitForAnswer(call));
        QVERIFY(call.isError());
    }

    void urisBecomeLocalPaths_data()
    {
        QTest::addColumn<QStringList>("uris");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("file URI") << QStringList{u"file:///tmp/a%20b.txt"_s}
                                  << QStringList{u"/tmp/a b.txt"_s};
        QTest::newRow("localhost is this machine")
            << QStringList{u"file://localhost/tmp/a"_s} << QStringList{u"/tmp/a"_s};
        QTest::newRow("bare absolute path")
            << QStringList{u"/tmp/plain"_s} << QStringList{u"/tmp/plain"_s};
        QTest::newRow("other schemes and hosts are dropped")
            << QStringList{u"https://example.org/x"_s, u"file://otherhost/tmp/x"_s, u"trash:///x"_s,
                           u"relative/path"_s, u"file:///tmp/kept"_s}
            << QStringList{u"/tmp/kept"_s};
    }
    void urisBecomeLocalPaths()
    {
        QFETCH(QStringList, uris);
        QFETCH(QStringList, paths);
        QCOMPARE(SingleInstance::pathsForUris(uris), paths);
    }

    void objectPathFollowsTheId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        QTest::newRow("dots") << u"io.github.ephemora.Ephemora"_s
                              << u"/io/github/ephemora/Ephemora"_s;
        QTest::newRow("dash") << u"org.example.my-app"_s << u"/org/example/my_app"_s;
    }
    void objectPathFollowsTheId()
    {
        QFETCH(QString, id);
        QFETCH(QString, path);
        QCOMPARE(SingleInstance::objectPath(id), path);
    }

    void commandLinePathsAreAbsolute_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("relative to the caller's folder")
            << QStringList{u"report.pdf"_s, u"../up.txt"_s, u"./sub/x"_s}
            << QStringList{u"/home/me/work/report.pdf"_s, u"/home/me/up.txt"_s,
                           u"/home/me/work/sub/x"_s};
        QTest::newRow("absolute stays")
            << QStringList{u"/etc/hosts"_s} << QStringList{u"/etc/hosts"_s};
        QTest::newRow("file URI from a file manager")
            << QStringList{u"file:///tmp/a%20b"_s} << QStringList{u"/tmp/a b"_s};
        QTest::newRow("file URI naming localhost, scheme in capitals")
            << QStringList{u"FILE://localhost/tmp/a%20b"_s} << QStringList{u"/tmp/a b"_s};
        QTest::newRow("file URI that names no path dropped")
            << QStringList{u"file:notes.txt"_s, u"file:///a%2Fb"_s} << QStringList{};
        QTest::newRow("remote URIs and empty arguments dropped")
            << QStringList{u"sftp://host/x"_s, QString(), u"x"_s}
            << QStringList{u"/home/me/work/x"_s};
        // Not "/otherhost/tmp/x": that would be some other file of this machine.
        QTest::newRow("file URI of another host dropped")
            << QStringList{u"file://otherhost/tmp/x"_s, u"x"_s}
            << QStringList{u"/home/me/work/x"_s};
    }
    void commandLinePathsAreAbsolute()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, paths);
        QCOMPARE(CommandLine::absolutePaths(arguments, u"/home/me/work"_s), paths);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
