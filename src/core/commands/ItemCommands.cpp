// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/commands/ItemCommands.h"

#include "core/engine/EphemoraStore.h"
#include "core/files/FileSystem.h"
#include "core/files/PathNames.h"
#include "core/model/EphemoraSettings.h"
#include "core/storage/AppPaths.h"
#include "core/storage/SettingsStore.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cmath>

using Status = PathOutcome::Status;

namespace {

// Add takes its paths in groups of this many, the list changing once per group.
constexpr qsizetype addGroup = 64;
// Remove finds its items while a slice lasts, and takes them off in one change of the list, up
// to this many: a removal costs several times a look-up.
constexpr qsizetype removeGroup = 1024;

} // namespace

ItemCommands::ItemCommands(EphemoraStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&m_store, &EphemoraStore::expiryPassFinished, this, &ItemCommands::settleDeletions);
    connect(&m_store.recovery(), &RecoveryArea::restored, this, &ItemCommands::restored);
    connect(&m_store.recovery(), &RecoveryArea::restoreFailed, this, &ItemCommands::restoreFailed);
    connect(&m_store, &EphemoraStore::closing, this, [this] { m_closed = true; });
}

ItemCommands::~ItemCommands() = default;

bool ItemCommands::isLifespan(qint64 minutes)
{
    return minutes >= Lifespans::minMinutes && minutes <= Lifespans::maxMinutes;
}

std::optional<Status> ItemCommands::checkPath(const QString& path)
{
    if (!path.startsWith(u'/') || !FileSystem::nativePath(path)) {
        return Status::InvalidPath;
    }
    return std::nullopt;
}

QStringList ItemCommands::listedForms(const QString& standardized, ResolvedFolders& folders)
{
    QStringList forms{standardized};
    const QString folder = PathNames::parentPath(standardized);
    if (folder.isEmpty() || standardized == u"/") {
        return forms;
    }
    auto known = folders.constFind(folder);
    if (known == folders.cend()) {
        known = folders.insert(folder, FileSystem::resolvePath(folder));
    }
    const std::optional<QString>& resolved = *known;
    if (resolved && *resolved != folder) {
        const QString name = PathNames::lastComponent(standardized);
        forms.append(*resolved == u"/" ? u'/' + name : *resolved + u'/' + name);
    }
    return forms;
}

ItemCommands::Found ItemCommands::findItem(const QString& path) const
{
    ResolvedFolders folders;
    return findItem(path, folders);
}

ItemCommands::Found ItemCommands::findItem(const QString& path, ResolvedFolders& folders) const
{
    Found found;
    found.outcome.path = path;
    if (const std::optional<Status> invalid = checkPath(path)) {
        found.outcome.status = *invalid;
        return found;
    }
    // What is listed is found, own data too: taking such an item off the list must always work.
    const QStringList forms = listedForms(PathNames::standardized(path), folders);
    for (const QString& form : forms) {
        found.row = m_store.list().rowOfPath(form);
        if (found.row >= 0) {
            return found;
        }
    }
    const bool own = std::any_of(forms.cbegin(), forms.cend(), [this](const QString& form) {
        return m_store.admission().isOwnData(form);
    });
    found.outcome.status = own ? Status::OwnData : Status::NotListed;
    return found;
}

PathOutcome ItemCommands::failed(PathOutcome outcome, const FsResult& why)
{
    outcome.status = Status::Failed;
    outcome.reason = why.message();
    return outcome;
}

PathOutcome ItemCommands::add(const QString& path, std::optional<qint64> minutes)
{
    return add(QStringList{path}, minutes).constFirst();
}

QList<PathOutcome> ItemCommands::add(const QStringList& paths, std::optional<qint64> minutes)
{
    QList<PathOutcome> outcomes(paths.size());
    QStringList admitted;
    QList<qsizetype> asked; // the outcomes of the paths handed to the admission
    for (qsizetype i = 0; i < paths.size(); ++i) {
        PathOutcome& outcome = outcomes[i];
        outcome.path = paths.at(i);
        if (minutes && !isLifespan(*minutes)) {
            outcome.status = Status::InvalidDuration;
        } else if (const std::optional<Status> invalid = checkPath(outcome.path)) {
            outcome.status = *invalid;
        } else {
            admitted.append(PathNames::standardized(outcome.path));
            asked.append(i);
        }
    }
    if (admitted.isEmpty()) {
        return outcomes;
    }
    using Outcome = ItemAdmission::Admitted::Outcome;
    const QList<ItemAdmission::Admitted> answers =
        m_store.admission().addFiles(admitted, minutes, true);
    for (qsizetype k = 0; k < asked.size(); ++k) {
        PathOutcome& outcome = outcomes[asked.at(k)];
        const ItemAdmission::Admitted& answer = answers.at(k);
        switch (answer.outcome) {
        case Outcome::Listed:
            outcome.results.append(answer.listedPath);
            break;
        case Outcome::OwnData:
            outcome.status = Status::OwnData;
            break;
        case Outcome::Missing:
            // Only a link is there when the path itself is there without its target.
            outcome.status =
                FileSystem::exists(admitted.at(k)) ? Status::LinkToNothing : Status::NotFound;
            break;
        case Outcome::Unusable:
            outcome.status = Status::InvalidPath;
            break;
        }
    }
    return outcomes;
}

PathOutcome ItemCommands::tooLate(PathOutcome outcome)
{
    outcome.status = Status::BeingDisposedOf;
    return outcome;
}

PathOutcome ItemCommands::lock(const QString& path)
{
    return lock(findItem(path));
}

PathOutcome ItemCommands::lock(const Found& found)
{
    if (found.row >= 0 && !m_store.lockItem(m_store.items().at(found.row).id)) {
        return tooLate(found.outcome);
    }
    return found.outcome;
}

PathOutcome ItemCommands::unlock(const QString& path)
{
    return unlock(findItem(path));
}

PathOutcome ItemCommands::unlock(const Found& found)
{
    if (found.row >= 0 && m_store.items().at(found.row).locked &&
        !m_store.toggleLock(m_store.items().at(found.row))) {
        return tooLate(found.outcome);
    }
    return found.outcome;
}

PathOutcome ItemCommands::retime(const QString& path, qint64 minutes)
{
    if (!isLifespan(minutes)) {
        PathOutcome outcome;
        outcome.path = path;
        outcome.status = Status::InvalidDuration;
        return outcome;
    }
    return retime(findItem(path), minutes);
}

PathOutcome ItemCommands::retime(const Found& found, qint64 minutes)
{
    if (found.row >= 0 && !m_store.updateExpiration(m_store.items().at(found.row), minutes)) {
        return tooLate(found.outcome);
    }
    return found.outcome;
}

PathOutcome ItemCommands::remove(const QString& path)
{
    return remove(QStringList{path}).constFirst();
}

QList<PathOutcome> ItemCommands::remove(const QStringList& paths)
{
    ResolvedFolders folders;
    QList<Found> found;
    found.reserve(paths.size());
    for (const QString& path : paths) {
        found.append(findItem(path, folders));
    }
    return remove(found);
}

QList<PathOutcome> ItemCommands::remove(const QList<Found>& items)
{
    QList<PathOutcome> outcomes;
    outcomes.reserve(items.size());
    QStringList ids;
    QList<qsizetype> listed; // the outcomes of the paths that name a listed item
    for (const Found& found : items) {
        if (found.row >= 0) {
            ids.append(m_store.items().at(found.row).id);
            listed.append(outcomes.size());
        }
        outcomes.append(found.outcome);
    }
    // Row by row, each removal would move every row after it and rebuild the index.
    if (!ids.isEmpty()) {
        const QSet<QString> refused = m_store.removeManyFromList(ids);
        for (qsizetype k = 0; k < ids.size(); ++k) {
            if (refused.contains(ids.at(k))) {
                outcomes[listed.at(k)] = tooLate(outcomes.at(listed.at(k)));
            }
        }
    }
    return outcomes;
}

void ItemCommands::deleteNow(const QString& path, Done done)
{
    const Found found = findItem(path);
    if (found.row < 0) {
        done(found.outcome);
        return;
    }
    const EphemoraItem item = m_store.items().at(found.row);
    // Listed before the call: without a DiskWork of its own the store is done before it returns.
    m_deletions.append({item.id, found.outcome, std::move(done)});
    m_store.deleteNow(item);
    settleDeletions();
}

void ItemCommands::settleDeletions()
{
    // Passes run one after the other; once none is left, every Delete now asked for so far has
    // been applied (or was not started because a pass had the item already).
    if (m_store.disposals().isPassRunning() || m_deletions.isEmpty()) {
        return;
    }
    const QList<PendingDeletion> settled = std::exchange(m_deletions, {});
    for (const PendingDeletion& deletion : settled) {
        if (m_store.list().rowOfId(deletion.id) < 0) {
            deletion.done(deletion.outcome);
            continue;
        }
        // Without a failure of its own, the item stayed because the pass could not write the
        // lists ahead, or because another pass held it: worth trying again.
        const std::optional<FsResult> why = m_store.disposals().failure(deletion.id);
        deletion.done(failed(deletion.outcome, why ? *why : FsResult::failure(EAGAIN)));
    }
}

void ItemCommands::restore(const QString& path, Done done)
{
    PathOutcome outcome;
    outcome.path = path;
    // No own-data test here: a record lies in the data folder, and only records are moved.
    if (const std::optional<Status> invalid = checkPath(path)) {
        outcome.status = *invalid;
        done(outcome);
        return;
    }
    ResolvedFolders folders;
    const QStringList forms = listedForms(PathNames::standardized(path), folders);
    QList<QUuid> ids;
    for (const EphemoraRecoveryItem& record : m_store.recovery().records()) {
        if (forms.contains(record.originalPath) || forms.contains(record.recoveryPath)) {
            ids.append(record.id);
        }
    }
    if (ids.isEmpty()) {
        outcome.status = Status::NotInRecovery;
        done(outcome);
        return;
    }
    auto pending = std::make_shared<PendingRestore>(PendingRestore{outcome, std::move(done), 0});
    pending->remaining = ids.size();
    for (const QUuid& id : std::as_const(ids)) {
        m_restores.insert(id, pending);
    }
    for (const QUuid& id : std::as_const(ids)) {
        m_store.recovery().restore(id);
    }
}

void ItemCommands::restored(const QUuid& id, const QString& path)
{
    const std::shared_ptr<PendingRestore> pending = m_restores.take(id);
    if (!pending) {
        return; // the panel's restore, not ours
    }
    pending->outcome.results.append(path);
    if (--pending->remaining == 0) {
        pending->done(pending->outcome);
    }
}

void ItemCommands::restoreFailed(const QUuid& id, const FsResult& why)
{
    const std::shared_ptr<PendingRestore> pending = m_restores.take(id);
    if (!pending) {
        return;
    }
    // The first reason says it; the records that did go back are still named in results.
    if (pending->outcome.ok()) {
        pending->outcome = failed(pending->outcome, why);
    }
    if (--pending->remaining == 0) {
        pending->done(pending->outcome);
    }
}

void ItemCommands::setPaused(bool paused)
{
    if (m_store.settings().pauseAllCountdowns == paused) {
        return;
    }
    EphemoraSettings settings = m_store.settings();
    settings.pauseAllCountdowns = paused;
    m_store.settingsStore().update(settings);
}

QList<ListedItem> ItemCommands::list() const
{
    return listLater()();
}

std::function<QList<ListedItem>()> ItemCommands::listLater() const
{
    return
        [now = m_store.now(), items = m_store.items(), failures = m_store.disposals().failures()] {
            QList<ListedItem> listed;
            listed.reserve(items.size());
            for (const EphemoraItem& item : items) {
                ListedItem entry{item, qint64(std::ceil(item.remainingSeconds(now))), {}};
                if (const auto why = failures.constFind(item.id); why != failures.cend()) {
                    entry.failure = why->message();
                }
                listed.append(std::move(entry));
            }
            return listed;
        };
}

QList<ListedRecord> ItemCommands::recovery() const
{
    QList<ListedRecord> listed;
    listed.reserve(m_store.recovery().records().size());
    for (const EphemoraRecoveryItem& record : m_store.recovery().records()) {
        ListedRecord entry{record, {}};
        if (const std::optional<FsResult> why = m_store.recovery().failure(record.id)) {
            entry.failure = why->message();
        }
        listed.append(std::move(entry));
    }
    return listed;
}

StoreStatus ItemCommands::status() const
{
    StoreStatus status;
    status.paused = m_store.settings().pauseAllCountdowns;
    status.items = m_store.items().size();
    status.inRecovery = m_store.recovery().records().size();
    status.dataFolder = m_store.settingsStore().paths().dataFolder();
    const EphemoraItem* next = nullptr;
    for (const EphemoraItem& item : m_store.items()) {
        // A failing item is counted apart: its time is up already, and it is not "next".
        const bool failing = m_store.disposals().failure(item.id).has_value();
        if (failing) {
            ++status.failing;
        }
        if (item.locked) {
            ++status.locked;
        } else if (!failing && (!next || item.expiresAt < next->expiresAt)) {
            next = &item;
        }
    }
    if (next) {
        status.nextExpiry = next->expiresAt;
        status.nextName = next->displayName;
        status.nextPath = next->path;
    }
    return status;
}

// Each path keeps its place in the report, whatever order the outcomes arrive in.
struct ItemCommands::PathRun {
    CommandRequest request;
    CommandReport report;
    qsizetype next = 0;      // the first path not started
    qsizetype remaining = 0; // outcomes still to come, and the run's own share
    ReportDone done;

    void settle(qsizetype index, const PathOutcome& outcome)
    {
        report.outcomes[index] = outcome;
        finishOne();
    }
    void finishOne()
    {
        if (--remaining == 0) {
            done(report);
        }
    }
};

void ItemCommands::run(const CommandRequest& request, ReportDone done)
{
    if (!CommandActions::takesPaths(request.action)) {
        done(runWithoutPaths(request.action));
        return;
    }
    auto run = std::make_shared<PathRun>();
    run->request = request;
    run->report.outcomes.resize(request.paths.size());
    run->remaining = request.paths.size() + 1; // the run's share ends with its last slice
    run->done = std::move(done);
    runSlice(run);
}

void ItemCommands::runSlice(const std::shared_ptr<PathRun>& run)
{
    if (m_closed) {
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const std::function<bool()> spent = [&clock, this] {
        return std::chrono::nanoseconds(clock.nsecsElapsed()) >= m_sliceTime;
    };
    // Within a slice nothing else runs: its paths' folders are resolved once.
    ResolvedFolders folders;
    const qsizetype count = run->request.paths.size();
    while (run->next < count) {
        run->next += runStep(run, spent, folders);
        if (run->next < count && spent()) {
            QTimer::singleShot(0, this, [this, run] { runSlice(run); });
            return;
        }
    }
    run->finishOne();
}

qsizetype ItemCommands::runStep(const std::shared_ptr<PathRun>& run,
                                const std::function<bool()>& spent, ResolvedFolders& folders)
{
    const CommandRequest& request = run->request;
    const qsizetype first = run->next;
    const QString& path = request.paths.at(first);
    const auto settleEach = [&run, first](const QList<PathOutcome>& outcomes) {
        for (qsizetype k = 0; k < outcomes.size(); ++k) {
            run->settle(first + k, outcomes.at(k));
        }
        return outcomes.size();
    };
    switch (request.action) {
    case CommandAction::Add:
        return settleEach(add(request.paths.mid(first, addGroup), request.minutes));
    case CommandAction::Remove: {
        // The items found together leave the list in one change: path by path, each removal
        // would move every row after it.
        QList<Found> found;
        const qsizetype end = std::min(first + removeGroup, request.paths.size());
        for (qsizetype next = first; next < end; ++next) {
            found.append(findItem(request.paths.at(next), folders));
            if (spent()) {
                break;
            }
        }
        return settleEach(remove(found));
    }
    case CommandAction::Lock:
        run->settle(first, lock(findItem(path, folders)));
        return 1;
    case CommandAction::Unlock:
        run->settle(first, unlock(findItem(path, folders)));
        return 1;
    case CommandAction::Retime: {
        const qint64 minutes = request.minutes.value_or(0);
        if (!isLifespan(minutes)) {
            run->settle(first, retime(path, minutes));
        } else {
            run->settle(first, retime(findItem(path, folders), minutes));
        }
        return 1;
    }
    case CommandAction::DeleteNow:
        deleteNow(path, [run, first](const PathOutcome& outcome) { run->settle(first, outcome); });
        return 1;
    case CommandAction::Restore:
        restore(path, [run, first](const PathOutcome& outcome) { run->settle(first, outcome); });
        return 1;
    case CommandAction::List:
    case CommandAction::Recovery:
    case CommandAction::Status:
    case CommandAction::Pause:
    case CommandAction::Resume:
        break; // see runWithoutPaths
    }
    return 1;
}

CommandReport ItemCommands::runWithoutPaths(CommandAction action)
{
    CommandReport report;
    switch (action) {
    case CommandAction::List:
        report.items = list();
        break;
    case CommandAction::Recovery:
        report.records = recovery();
        break;
    case CommandAction::Status:
        report.status = status();
        break;
    case CommandAction::Pause:
    case CommandAction::Resume:
        setPaused(action == CommandAction::Pause);
        break;
    case CommandAction::Add:
    case CommandAction::Lock:
    case CommandAction::Unlock:
    case CommandAction::Retime:
    case CommandAction::Remove:
    case CommandAction::DeleteNow:
    case CommandAction::Restore:
        break; // see runStep
    }
    return report;
}
