// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LanguageScope.h"
#include "ui/shell/TrayToolTip.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

EphemoraItem item(const QString& name, Timestamp expiresAt, bool locked = false)
{
    EphemoraItem made;
    made.id = EphemoraItem::newId();
    made.displayName = name;
    made.path = u"/home/a/"_s + name;
    made.expiresAt = expiresAt;
    made.locked = locked;
    return made;
}

} // namespace

class TestTrayToolTip : public QObject {
    Q_OBJECT

private slots:
    void saysHowManyAndWhatIsNext_data()
    {
        const Timestamp now = *Timestamps::fromIso("2026-03-01T10:00:00Z");
        QTest::addColumn<QList<EphemoraItem>>("items");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("expected");

        const QList<EphemoraItem> three{item(u"later.zip"_s, now + 3h),
                                        item(u"report.pdf"_s, now + 11min + 30s),
                                        item(u"kept.iso"_s, now + 1min, true)};
        QTest::newRow("the soonest unlocked one")
            << three << false << false << u"3 items · next: report.pdf in 12min"_s;
        QTest::newRow("in Italian")
            << three << false << true << u"3 elementi · prossimo: report.pdf tra 12min"_s;
        QTest::newRow("one item") << QList<EphemoraItem>{three.first()} << false << false
                                  << u"1 item · next: later.zip in 3h"_s;
        QTest::newRow("past its time, waiting for the pass")
            << QList<EphemoraItem>{item(u"a.txt"_s, now - 1min)} << false << false
            << u"1 item · next: a.txt in 1min"_s;
        QTest::newRow("all locked")
            << QList<EphemoraItem>{three.last()} << false << false << u"1 item · all locked"_s;
        QTest::newRow("paused") << three << true << false << u"3 items · countdowns paused"_s;
        QTest::newRow("paused, in Italian")
            << three << true << true << u"3 elementi · conti alla rovescia in pausa"_s;
        QTest::newRow("nothing") << QList<EphemoraItem>{} << false << false
                                 << u"Nothing on a countdown"_s;
    }

    void saysHowManyAndWhatIsNext()
    {
        QFETCH(QList<EphemoraItem>, items);
        QFETCH(bool, paused);
        QFETCH(bool, italian);
        QFETCH(QString, expected);
        LanguageScope language(italian);
        const Timestamp now = *Timestamps::fromIso("2026-03-01T10:00:00Z");
        QCOMPARE(TrayToolTip::text(items, now, paused), expected);
    }

    // An item whose file could not be removed is counted apart, never due "in 1min" for ever.
    void countsFailingItemsApart_data()
    {
        QTest::addColumn<bool>("bothFail");
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one of two")
            << false << false << u"2 items · 1 could not be removed · next: b.txt in 1h"_s;
        QTest::newRow("one of two, in Italian")
            << false << true << u"2 elementi · 1 non rimosso · prossimo: b.txt tra 1h"_s;
        QTest::newRow("both") << true << false << u"2 items · 2 could not be removed"_s;
    }
    void countsFailingItemsApart()
    {
        QFETCH(bool, bothFail);
        QFETCH(bool, italian);
        QFETCH(QString, expected);
        LanguageScope language(italian);
        const Timestamp now = *Timestamps::fromIso("2026-03-01T10:00:00Z");
        const QList<EphemoraItem> items{item(u"a.txt"_s, now - 30min), item(u"b.txt"_s, now + 1h)};
        QSet<QString> failing{items.at(0).id};
        if (bothFail) {
            failing.insert(items.at(1).id);
        }
        QCOMPARE(TrayToolTip::text(items, now, false, failing), expected);
    }
};

QTEST_MAIN(TestTrayToolTip)
#include "tst_traytooltip.moc"
