// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The due-moment timer at scale: a run of the tick's warnings and expiry pass that finds nothing
// due and aims the timer again, over a list of 100,000 items, against one bare loop over the list
// that finds the soonest expiry. Each firing of the timer and each jump of the clock costs this; a
// change to the list costs only the aim, one of its passes.
#include "BenchSupport.h"
#include "core/desktop/NullDesktopServices.h"
#include "core/desktop/NullNotificationService.h"
#include "core/desktop/NullThemeApplier.h"
#include "core/desktop/NullTrashService.h"
#include "core/engine/CleanupService.h"
#include "core/engine/EphemoraStore.h"
#include "core/files/FileSystem.h"
#include "core/model/Clock.h"
#include "core/storage/AppPaths.h"
#include "core/storage/JsonCoding.h"
#include "core/storage/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int itemCount = 100'000;

// A list of items that all expire in a month: nothing is due, as on most wakeups.
struct LongList {
    QTemporaryDir dataHome;
    NullTrashService trash;
    NullDesktopServices desktop;
    NullThemeApplier theme;
    NullNotificationService notifications;
    std::unique_ptr<SettingsStore> settingsStore;
    std::unique_ptr<EphemoraStore> store;

    LongList()
    {
        const Timestamp now = SystemClock::instance().now();
        QList<EphemoraItem> items;
        items.reserve(itemCount);
        for (int i = 0; i < itemCount; ++i) {
            EphemoraItem item;
            item.id = EphemoraItem::newId();
            item.path = u"/nowhere/file-%1.txt"_s.arg(i);
            item.displayName = item.path.section(u'/', -1);
            item.addedAt = now;
            item.expiresAt = now + 24h * 30 + std::chrono::seconds(i);
            items.append(item);
        }
        QDir().mkpath(dataHome.path() + u"/Ephemora"_s);
        FileSystem::writeAtomically(dataHome.path() + u"/Ephemora/state.json"_s,
                                    EphemoraJson::encodeItems(items));
        settingsStore =
            std::make_unique<SettingsStore>(AppPaths(dataHome.path()), SystemClock::instance());
        store = std::make_unique<EphemoraStore>(
            *settingsStore,
            EphemoraStore::Services{SystemClock::instance(), trash, desktop, theme});
    }
};

LongList& longList()
{
    static LongList list;
    return list;
}

void dueRun(benchmark::State& state)
{
    LongList& list = longList();
    CleanupService service(list.store.get(), list.notifications);
    service.start();
    // What a wakeup does besides the auto-clean scan: warnings, expiry pass, the new aim.
    BenchSupport::measure(state, "due run", [&] { service.clockChanged(); });
    if (list.store->items().size() != itemCount || service.aimedAt().has_value()) {
        state.SkipWithError("something was due");
    }
    service.stop();
}

void soonestExpiryLoop(benchmark::State& state)
{
    const QList<EphemoraItem>& items = longList().store->items();
    BenchSupport::measure(
        state, "soonest expiry", [] {},
        [&] {
            Timestamp soonest = Timestamp::max();
            for (const EphemoraItem& item : items) {
                if (!item.locked && item.expiresAt < soonest) {
                    soonest = item.expiresAt;
                }
            }
            benchmark::DoNotOptimize(soonest);
        });
}

BENCHMARK(dueRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(soonestExpiryLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Three passes over the list (warnings, expiry, aim), each with a little more to look at.
const BenchSupport::Target dueRunTarget{"due run over 100,000 items vs one bare pass",
                                        BenchSupport::ratio("due run", "soonest expiry"),
                                        BenchSupport::atMost(8.0)};
const BenchSupport::Info dueRunTime{"a due run over 100,000 items",
                                    BenchSupport::meanTime("due run", "wall")};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
