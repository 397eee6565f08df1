// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/AutoCleanScanner.h"

#include "core/base/Log.h"
#include "core/engine/ItemAdmission.h"
#include "core/engine/ItemIndex.h"
#include "core/engine/ItemList.h"
#include "core/files/FileSystem.h"
#include "core/files/PathNames.h"
#include "core/storage/DataFileSaver.h"
#include "core/storage/SettingsStore.h"

using namespace Qt::Literals::StringLiterals;

AutoCleanScanner::AutoCleanScanner(ItemList& list, ItemAdmission& admission,
                                   const SettingsStore& settings, DataFileSaver& stateFile)
    : m_list(list)
    , m_admission(admission)
    , m_settings(settings)
    , m_stateFile(stateFile)
{
}

void AutoCleanScanner::scan()
{
    // A copy: adding files must not change the rules under our feet.
    const EphemoraSettings current = m_settings.settings();
    if (current.pauseAllCountdowns) {
        return;
    }
    for (const EphemoraAutoCleanFolderRule& rule : current.autoCleanFolders) {
        if (!rule.enabled || rule.folderPath.isEmpty()) {
            continue;
        }
        // The configured folder may itself be a link (Downloads on another disk): the paths
        // taken from it are made from the folder it leads to.
        const QString configured = PathNames::standardized(rule.folderPath);
        const QString folder = FileSystem::resolvePath(configured).value_or(QString());
        if (folder.isEmpty()) {
            continue;
        }
        if (m_admission.isOwnData(folder)) {
            if (!m_refusedFolders.contains(folder)) {
                m_refusedFolders.insert(folder);
                Log::write(u"Ephemora will not clean its own data folder: "_s + folder);
            }
            continue;
        }
        if (folder != configured) {
            adoptResolvedFolder(configured, folder);
        }
        const QList<CandidatePath> taken = newFiles(folder, rule, m_list.lookup());
        if (!taken.isEmpty()) {
            if (rule.applyFileTypeRules) {
                m_admission.addCheckedPaths(taken, std::nullopt, true);
            } else {
                m_admission.addCheckedPaths(taken, rule.lifespanMinutes, false);
            }
        }
    }
}

void AutoCleanScanner::adoptResolvedFolder(const QString& configured, const QString& resolved)
{
    // Items an older scan took through the link keep their countdown under the path the scan
    // takes now, instead of failing at expiry beside a new item for the same file. Only the
    // folder's own entries, which the scan would take again anyway; once per folder and run.
    const QString key = configured + u'\n' + resolved;
    if (m_adoptedFolders.contains(key)) {
        return;
    }
    m_adoptedFolders.insert(key);
    const QString oldPrefix = configured == u"/"_s ? configured : configured + u'/';
    const QString newPrefix = resolved == u"/"_s ? resolved : resolved + u'/';
    QList<std::pair<qsizetype, QString>> adopted;
    for (qsizetype row = 0; row < m_list.size(); ++row) {
        const QString& path = m_list.at(row).path;
        if (!path.startsWith(oldPrefix) || path.indexOf(u'/', oldPrefix.size()) >= 0) {
            continue;
        }
        const QString moved = newPrefix + path.sliced(oldPrefix.size());
        if (m_list.lookup().containsPath(moved.toUtf8())) {
            continue;
        }
        adopted.append({row, moved});
    }
    if (!adopted.isEmpty()) {
        m_list.movePaths(adopted);
        m_stateFile.saveSoon();
    }
}

QList<CandidatePath> AutoCleanScanner::newFiles(const QString& folder,
                                                const EphemoraAutoCleanFolderRule& rule,
                                                const ItemIndex& index)
{
    QList<CandidatePath> taken;
    DirectoryReader reader(folder);
    if (!reader.isOpen()) {
        return taken;
    }
    const QString textPrefix = folder == u"/"_s ? folder : folder + u'/';
    const QByteArray prefix = textPrefix.toUtf8();
    QByteArray candidate = prefix;
    DirectoryReader::Entry entry;
    while (reader.next(entry)) {
        // Only plain files: never a folder (packages are folders too), never a link (its
        // target is not in the watched folder), never a socket or device.
        if (entry.kind != FileKind::File) {
            continue;
        }
        // The name is looked up before anything else is asked of the disk, so that files
        // already on the list cost nothing more.
        candidate.resize(prefix.size());
        candidate.append(entry.name.data(), entry.name.size());
        if (index.containsPath(candidate)) {
            continue;
        }
        if (!rule.includeExistingFiles) {
            const std::optional<Timestamp> created = reader.birthTime(entry);
            if (!created || *created < rule.createdAt) {
                continue;
            }
        }
        // Only the name is decoded: the folder's part of the path is known text.
        const std::optional<QString> name = FileSystem::pathFromNative(entry.name);
        if (!name) {
            if (!m_reportedNames.contains(candidate)) {
                m_reportedNames.insert(QByteArray(candidate.constData(), candidate.size()));
                Log::write(u"Ephemora skipped a file whose name is not valid UTF-8 in "_s + folder);
            }
            continue;
        }
        // A copy of its own: candidate stays unshared, so the next entry reuses its buffer.
        taken.append({textPrefix + *name, false,
                      QByteArray(candidate.constData(), candidate.size()), *name});
    }
    return taken;
}
