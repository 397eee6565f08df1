// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The panel at scale: opening it over 10,000 items, and one tick of its one-second clock.
// Run under QT_QPA_PLATFORM=offscreen.
#include "BenchSupport.h"
#include "FakeFileManagerActions.h"
#include "FakeStartAtLogin.h"
#include "StoreFixture.h"
#include "core/storage/JsonCoding.h"
#include "ui/panel/EphemoraPanelView.h"
#include "ui/panel/FileRowView.h"
#include "ui/panel/ItemListView.h"
#include "ui/panel/PanelController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <ctime>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int itemCount = 10'000;
constexpr double openTargetMs = 100;
constexpr double refreshTargetMs = 2;

// Seconds of CPU used by the whole process so far.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// A data home whose state.json lists 10,000 real files of a few kinds, and the store on it.
struct TenThousandItems {
    StoreFixture fixture;
    FakeStartAtLogin startAtLogin;
    FakeFileManagerActions fileManagerActions;

    TenThousandItems()
    {
        static const char* const extensions[] = {"pdf", "txt", "png", "zip", "docx", ""};
        QList<EphemoraItem> items;
        items.reserve(itemCount);
        const Timestamp now = fixture.clock.now();
        for (int i = 0; i < itemCount; ++i) {
            const char* extension = extensions[i % std::size(extensions)];
            QString name = u"report-%1"_s.arg(i);
            if (*extension) {
                name += u'.' + QString::fromLatin1(extension);
            }
            EphemoraItem item;
            item.id = EphemoraItem::newId();
            item.path = fixture.makeFile(name);
            item.displayName = name;
            item.addedAt = now;
            // Spread over a week, so that the rows show all kinds of remaining texts.
            item.expiresAt = now + std::chrono::minutes(10 + (i * 37) % (7 * 24 * 60));
            item.locked = i % 11 == 0;
            items.append(item);
        }
        fixture.writeDataFile(u"state.json"_s, EphemoraJson::encodeItems(items));
        fixture.makeStore();
        if (fixture.store->items().size() != itemCount) {
            qFatal("the store did not load the items");
        }
    }
};

TenThousandItems& data()
{
    static TenThousandItems instance;
    return instance;
}

// Notes when a widget of the panel window gets painted.
class PaintWatch : public QObject {
public:
    QWidget* window = nullptr;
    bool panelPainted = false;
    int rowsPainted = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && window && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->window() == window) {
                panelPainted |= qobject_cast<EphemoraPanelView*>(widget) != nullptr;
                rowsPainted += qobject_cast<FileRowView*>(widget) != nullptr;
            }
        }
        return false;
    }
};

// Builds the panel as the shell does on first open, shows it and waits for its first paint
// (the panel and every row in sight). Returns the seconds taken.
double openPanel(std::unique_ptr<PanelController>& controller)
{
    TenThousandItems& items = data();
    EphemoraStore& store = *items.fixture.store;
    PaintWatch watch;
    qApp->installEventFilter(&watch);

    QElapsedTimer elapsed;
    elapsed.start();
    controller = std::make_unique<PanelController>(
        store, PreferencesServices{items.startAtLogin, items.fileManagerActions});
    controller->show(QRect(), QPoint(200, 20));
    watch.window = controller->panelWindow();
    const ItemListView* list = controller->panelView()->listView();
    while (!watch.panelPainted || watch.rowsPainted < list->visibleRowCount() ||
           list->visibleRowCount() == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (elapsed.elapsed() > 10'000) {
            qFatal("the panel was not painted");
        }
    }
    const double seconds = double(elapsed.nsecsElapsed()) * 1e-9;
    qApp->removeEventFilter(&watch);
    return seconds;
}

double firstOpenSeconds = -1;

void BM_OpenPanel(benchmark::State& state)
{
    data();
    std::unique_ptr<PanelController> controller;
    double total = 0;
    for (auto _ : state) {
        controller.reset();
        QCoreApplication::processEvents();
        const double seconds = openPanel(controller);
        state.SetIterationTime(seconds);
        if (firstOpenSeconds < 0) {
            firstOpenSeconds = seconds;
        } else {
            total += seconds;
        }
    }
    if (state.iterations() > 1) {
        BenchSupport::record("open", total / double(state.iterations() - 1));
    }
    controller.reset();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_OpenPanel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The first open of the process and the later ones, each within the target.
const BenchSupport::Target firstOpenTarget{
    "Opening the panel with 10000 items, first open of the process",
    []() -> std::optional<BenchSupport::Figure> {
        if (firstOpenSeconds < 0) {
            return std::nullopt;
        }
        return BenchSupport::duration(firstOpenSeconds, "wall");
    },
    BenchSupport::atMost(openTargetMs)};
const BenchSupport::Target laterOpensTarget{
    "Opening the panel with 10000 items, mean of later opens",
    BenchSupport::meanTime("open", "wall"), BenchSupport::atMost(openTargetMs)};

// What the panel's clock does each second, then the repaint of the rows whose text changed.
[[gnu::noinline]] void refreshOnce(ItemListView& list, Timestamp now, const PaintWatch& watch,
                                   int changing)
{
    list.setNow(now);
    while (watch.rowsPainted < changing) {
        QCoreApplication::processEvents();
    }
}

// One tick: what the panel's clock does (the rows in sight take the store's time), then the
// repaint it causes. The clock moves a minute a tick, so that every unlocked row's text changes.
void BM_RefreshTimes(benchmark::State& state)
{
    StoreFixture& fixture = data().fixture;
    std::unique_ptr<PanelController> controller;
    openPanel(controller);
    ItemListView* list = controller->panelView()->listView();
    QWidget* window = controller->panelWindow();

    // The rows in sight whose text changes each tick: all but the locked ones.
    int changing = 0;
    for (int row = list->firstVisibleRow(); row < list->firstVisibleRow() + list->visibleRowCount();
         ++row) {
        changing += !fixture.store->items().at(row).locked;
    }
    PaintWatch watch;
    watch.window = window;
    qApp->installEventFilter(&watch);

    double total = 0;
    bool forward = true;
    for (auto _ : state) {
        // Back and forth, so that no row runs down to its last minute and stops changing.
        fixture.clock.advance(forward ? 1min : -1min);
        forward = !forward;
        QCoreApplication::processEvents();
        watch.rowsPainted = 0;
        const double start = cpuSeconds();
        refreshOnce(*list, fixture.store->now(), watch, changing);
        const double seconds = cpuSeconds() - start;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    qApp->removeEventFilter(&watch);
    BenchSupport::record("refresh", total / double(state.iterations()));
}
BENCHMARK(BM_RefreshTimes)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

const BenchSupport::Target refreshTarget{"One refresh of the remaining times with 10000 items",
                                         BenchSupport::meanTime("refresh", "CPU"),
                                         BenchSupport::atMost(refreshTargetMs)};

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform cannot raise windows and says so at every open.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.contains(u"does not support raise"_s)) {
                previous(type, context, text);
            }
        });
    QApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
