// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/engine/AutoCleanScanner.h"

#include "core/desktop/Log.h"
#include "core/engine/ItemIndex.h"
#include "core/files/FileSystem.h"

using namespace Qt::Literals::StringLiterals;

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
