// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/process/TerminationSignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

class TestTerminationSignals : public QObject {
    Q_OBJECT
private slots:
    void eachSignalReachesTheEventLoop_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void eachSignalReachesTheEventLoop()
    {
        QFETCH(int, signalNumber);
        TerminationSignals signals_;
        QVERIFY(signals_.install());
        QSignalSpy received(&signals_, &TerminationSignals::received);
        // The process survives: the handler only records the signal.
        QCOMPARE(::raise(signalNumber), 0);
        QVERIFY(received.wait(5000));
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().first().toInt(), signalNumber);
    }

    void signalsInABurstAreAllReported()
    {
        TerminationSignals signals_;
        QVERIFY(signals_.install());
        QSignalSpy received(&signals_, &TerminationSignals::received);
        ::raise(SIGTERM);
        ::raise(SIGHUP);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 5000);
        QCOMPARE(received.at(0).first().toInt(), int(SIGTERM));
        QCOMPARE(received.at(1).first().toInt(), int(SIGHUP));
    }

    // Once the watcher is gone the signals' default action is back.
    void defaultActionRestoredAfterwards()
    {
        {
            TerminationSignals signals_;
            QVERIFY(signals_.install());
        }
        struct sigaction current = {};
        QCOMPARE(::sigaction(SIGTERM, nullptr, &current), 0);
        QVERIFY(current.sa_handler == SIG_DFL);
        // And a new watcher can be installed again.
        TerminationSignals again;
        QVERIFY(again.install());
    }
};

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
