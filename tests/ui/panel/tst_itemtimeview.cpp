// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LanguageScope.h"
#include "StoreFixture.h"
#include "TimestampPrinting.h"
#include "ui/panel/ItemTimeView.h"
#include "ui/widgets/DurationEditor.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

class TestItemTimeView : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> f;

    const EphemoraItem& addItem(qint64 minutes)
    {
        f->store->admission().addFiles({f->makeFile(u"report.pdf"_s)}, minutes, false);
        return f->store->items().last();
    }

private slots:
    void init()
    {
        Localized::setLanguageOverride(false);
        f = std::make_unique<StoreFixture>();
        f->makeStore();
    }
    void cleanup()
    {
        f.reset();
        Localized::setLanguageOverride(std::nullopt);
    }

    void opensWithTheTimeLeft_data()
    {
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("2 h 30 min 40 s") << qint64(150 * 60 + 40) << qint64(150);
        QTest::newRow("under a minute") << qint64(40) << qint64(1);
        QTest::newRow("passed") << qint64(-600) << qint64(1);
        QTest::newRow("exactly 7 days") << qint64(10080 * 60) << qint64(10080);
    }
    void opensWithTheTimeLeft()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(qint64, minutes);
        EphemoraItem item;
        item.expiresAt = f->clock.now() + std::chrono::seconds(secondsLeft);
        ItemTimeView view(item, *f->store);
        QCOMPARE(view.minutes(), minutes);
        QCOMPARE(view.durationEditor()->totalMinutes(), minutes);
    }

    void presetsOnlySetTheValue_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("compact");
        QTest::newRow("10m") << 0 << u"10m"_s << qint64(10) << u"10min"_s;
        QTest::newRow("2h") << 1 << u"2h"_s << qint64(120) << u"2h"_s;
        QTest::newRow("1d") << 2 << u"1d"_s << qint64(1440) << u"1d"_s;
        QTest::newRow("7d") << 3 << u"7d"_s << qint64(10080) << u"7d"_s;
    }
    void presetsOnlySetTheValue()
    {
        QFETCH(int, index);
        QFETCH(QString, label);
        QFETCH(qint64, minutes);
        QFETCH(QString, compact);
        const EphemoraItem before = addItem(45);
        ItemTimeView view(before, *f->store);
        QCOMPARE(view.minutes(), 45);
        QPushButton* preset = view.presetButton(index);
        QCOMPARE(preset->text(), label);
        preset->click();
        QCOMPARE(view.minutes(), minutes);
        QCOMPARE(view.compactText(), compact);
        QCOMPARE(view.durationEditor()->totalMinutes(), minutes);
        QCOMPARE(f->store->items().last(), before);
        QCOMPARE(view.result(), 0);
    }

    void saveRestartsFromTheMomentOfSaving()
    {
        f->store->admission().addFiles({f->makeFile(u"report.pdf"_s)}, 6, false);
        f->store->markWarningSent(f->store->items().last().id);
        f->store->toggleLock(f->store->items().last());
        ItemTimeView view(f->store->items().last(), *f->store);
        view.presetButton(3)->click();
        f->clock.advance(3min);
        view.saveButton()->click();
        const EphemoraItem& after = f->store->items().last();
        QCOMPARE(after.expiresAt, f->clock.now() + 10080min);
        QVERIFY(!after.fiveMinuteWarningSent);
        QVERIFY(after.locked);
        QCOMPARE(view.result(), int(QDialog::Accepted));
    }

    void returnSaves()
    {
        const EphemoraItem item = addItem(45);
        ItemTimeView view(item, *f->store);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.presetButton(0)->click();
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(view.result(), int(QDialog::Accepted));
        QCOMPARE(f->store->items().last().expiresAt, f->clock.now() + 10min);
    }

    void cancelChangesNothing()
    {
        const EphemoraItem before = addItem(45);
        ItemTimeView view(before, *f->store);
        view.presetButton(2)->click();
        view.cancelButton()->click();
        QCOMPARE(view.result(), int(QDialog::Rejected));
        QCOMPARE(f->store->items().last(), before);
    }

    void escapeCancels()
    {
        const EphemoraItem before = addItem(45);
        ItemTimeView view(before, *f->store);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.presetButton(3)->click();
        QTest::keyClick(&view, Qt::Key_Escape);
        QCOMPARE(view.result(), int(QDialog::Rejected));
        QVERIFY(!view.isVisible());
        QCOMPARE(f->store->items().last(), before);
    }

    void saveOfAGoneItemChangesNothing()
    {
        const EphemoraItem item = addItem(45);
        ItemTimeView view(item, *f->store);
        f->store->removeFromList(item);
        QSignalSpy changes(f->store.get(), &EphemoraStore::changed);
        view.saveButton()->click();
        QCOMPARE(changes.size(), 0);
        QVERIFY(f->store->items().isEmpty());
        QCOMPARE(view.result(), int(QDialog::Accepted));
    }

    void italianTexts()
    {
        LanguageScope language(true);
        ItemTimeView view(addItem(45), *f->store);
        QCOMPARE(view.windowTitle(), u"Scadenza file"_s);
        QCOMPARE(view.saveButton()->text(), u"Salva"_s);
        QCOMPARE(view.cancelButton()->text(), u"Annulla"_s);
        QCOMPARE(view.presetButton(2)->text(), u"1d"_s);
    }
};

QTEST_MAIN(TestItemTimeView)
#include "tst_itemtimeview.moc"
