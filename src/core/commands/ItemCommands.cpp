// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/commands/ItemCommands.h"

#include "core/engine/EphemoraStore.h"
#include "core/files/FileSystem.h"
#include "core/files/PathNames.h"
#include "core/model/EphemoraSettings.h"
#include "core/storage/AppPaths.h"
#include "core/storage/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

using Status = PathOutcome::Status;

ItemCommands::ItemCommands(EphemoraStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&m_store, &EphemoraStore::expiryPassFinished, this, &ItemCommands::settleDeletions);
    connect(&m_store.recovery(), &RecoveryArea::restored, this, &ItemCommands::restored);
    connect(&m_store.recovery(), &RecoveryArea::restoreFailed, this, &ItemCommands::restoreFailed);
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

QStringList ItemCommands::listedForms(const QString& standardized)
{
    QStringList forms{standardized};
    const QString folder = PathNames::parentPath(standardized);
    if (folder.isEmpty() || standardized == u"/") {
        return forms;
    }
    const std::optional<QString> resolved = FileSystem::resolvePath(folder);
    if (resolved && *resolved != folder) {
        const QString name = PathNames::lastComponent(standardized);
        forms.append(*resolved == u"/" ? u'/' + name : *resolved + u'/' + name);
    }
    return forms;
}

ItemCommands::Found ItemCommands::findItem(const QString& path) const
{
    Found found;
    found.outcome.path = path;
    if (const std::optional<Status> invalid = checkPath(path)) {
        found.outcome.status = *invalid;
        return found;
    }
    // What is listed is found, own data too: taking such an item off the list must always work.
    const QStringList forms = listedForms(PathNames::standardized(path));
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
    PathOutcome outcome;
    outcome.path = path;
    if (minutes && !isLifespan(*minutes)) {
        outcome.status = Status::InvalidDuration;
        return outcome;
    }
    if (const std::optional<Status> invalid = checkPath(path)) {
        outcome.status = *invalid;
        return outcome;
    }
    const QString standardized = PathNames::standardized(path);
    if (FileSystem::kindFollowingLinks(standardized) == FileKind::Missing) {
        outcome.status =
            FileSystem::exists(standardized) ? Status::LinkToNothing : Status::NotFound;
        return outcome;
    }
    // addFiles answers only through its signals: the row it put the path in, or the refusal.
    qsizetype row = -1;
    bool ownData = false;
    const QList<QMetaObject::Connection> listening{
        connect(&m_store.list(), &ItemList::rowsInserted, this,
                [&row](const QModelIndex&, int, int last) { row = last; }),
        connect(&m_store.list(), &ItemList::dataChanged, this,
                [&row](const QModelIndex& changed) { row = changed.row(); }),
        connect(&m_store.admission(), &ItemAdmission::ownDataRefused, this,
                [&ownData](const QStringList&) { ownData = true; }),
    };
    m_store.admission().addFiles({standardized}, minutes, true);
    for (const QMetaObject::Connection& connection : listening) {
        disconnect(connection);
    }
    if (ownData) {
        outcome.status = Status::OwnData;
    } else if (row < 0 || row >= m_store.items().size()) {
        outcome.status = Status::NotFound; // gone between the look and the add
    } else {
        outcome.results.append(m_store.items().at(row).path);
    }
    return outcome;
}

PathOutcome ItemCommands::tooLate(PathOutcome outcome)
{
    outcome.status = Status::BeingDisposedOf;
    return outcome;
}

PathOutcome ItemCommands::lock(const QString& path)
{
    const Found found = findItem(path);
    if (found.row >= 0 && !m_store.lockItem(m_store.items().at(found.row).id)) {
        return tooLate(found.outcome);
    }
    return found.outcome;
}

PathOutcome ItemCommands::unlock(const QString& path)
{
    const Found found = findItem(path);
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
    const Found found = findItem(path);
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
    QList<PathOutcome> outcomes;
    outcomes.reserve(paths.size());
    QStringList ids;
    QList<qsizetype> listed; // the outcomes of the paths that name a listed item
    for (const QString& path : paths) {
        const Found found = findItem(path);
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
    const QStringList forms = listedForms(PathNames::standardized(path));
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

void ItemCommands::run(const CommandRequest& request, ReportDone done)
{
    if (request.action == CommandAction::Remove) {
        // All paths in one change of the list: path by path, each would rebuild the index.
        CommandReport report;
        report.outcomes = remove(request.paths);
        done(report);
    } else if (CommandActions::takesPaths(request.action)) {
        runOnPaths(request, std::move(done));
    } else {
        done(runWithoutPaths(request.action));
    }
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
        break; // see run and runOnPaths
    }
    return report;
}

void ItemCommands::runOnPaths(const CommandRequest& request, ReportDone done)
{
    // Each path keeps its place in the report, whatever order the outcomes arrive in.
    struct Collect {
        CommandReport report;
        qsizetype remaining = 0;
        ReportDone done;
    };
    auto collect = std::make_shared<Collect>();
    collect->report.outcomes.resize(request.paths.size());
    collect->remaining = request.paths.size() + 1; // and this call's own share, below
    collect->done = std::move(done);
    const auto finishOne = [collect] {
        if (--collect->remaining == 0) {
            collect->done(collect->report);
        }
    };
    for (qsizetype i = 0; i < request.paths.size(); ++i) {
        runOnPath(request, request.paths.at(i),
                  [collect, finishOne, i](const PathOutcome& outcome) {
                      collect->report.outcomes[i] = outcome;
                      finishOne();
                  });
    }
    finishOne();
}

void ItemCommands::runOnPath(const CommandRequest& request, const QString& path, Done settle)
{
    switch (request.action) {
    case CommandAction::Add:
        settle(add(path, request.minutes));
        return;
    case CommandAction::Lock:
        settle(lock(path));
        return;
    case CommandAction::Unlock:
        settle(unlock(path));
        return;
    case CommandAction::Retime:
        settle(retime(path, request.minutes.value_or(0)));
        return;
    case CommandAction::DeleteNow:
        deleteNow(path, std::move(settle));
        return;
    case CommandAction::Restore:
        restore(path, std::move(settle));
        return;
    case CommandAction::Remove: // see run
    case CommandAction::List:
    case CommandAction::Recovery:
    case CommandAction::Status:
    case CommandAction::Pause:
    case CommandAction::Resume:
        break; // see runWithoutPaths
    }
}
