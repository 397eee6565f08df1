// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/xdg/FileManagerActions.h"

#include "core/files/FileSystem.h"
#include "core/files/PathNames.h"
#include "core/text/Utf8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <sys/stat.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

const QString FileManagerActions::nautilusScriptName = u"Add to Ephemora"_s;
const QString FileManagerActions::nautilusTemplateName = u"nautilus-script"_s;
const QString FileManagerActions::cajaTemplateName = u"caja-script"_s;
const QString FileManagerActions::thunarTemplateName = u"thunar-action.xml"_s;
const QString FileManagerActions::thunarUniqueId = QStringLiteral(EPHEMORA_APP_ID);

namespace {

// Larger than any real file of custom actions; a bigger one is not read.
constexpr qint64 maxActionsFileSize = 4 * 1024 * 1024;

bool readAll(const QString& path, QByteArray& contents, qint64 limit = maxActionsFileSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit) {
        return false;
    }
    contents = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Written beside and renamed over, the folder flushed too: a failure leaves what was there.
// Missing folders are made private, as the base directory rules ask.
bool writeAtomically(const QString& path, const QByteArray& contents, mode_t mode)
{
    return FileSystem::createDirectories(PathNames::parentPath(path), 0700).ok() &&
           FileSystem::writeAtomically(path, contents, mode).ok();
}

// The permission bits of the file itself (not of a link's target).
std::optional<mode_t> permissionsOf(const QString& path)
{
    const std::optional<QByteArray> native = FileSystem::nativePath(path);
    struct stat st = {};
    if (!native || ::lstat(native->constData(), &st) != 0) {
        return std::nullopt;
    }
    return st.st_mode & 0777;
}

// The actions that Nemo, Dolphin and libfm find in any data folder: the template's name and the
// file's place inside a data folder.
struct SharedAction {
    QString templateName;
    QString inDataFolder;
    mode_t mode;
};

SharedAction sharedAction(FileManagerActionsService::FileManager manager)
{
    using FileManager = FileManagerActionsService::FileManager;
    const QString appId = QStringLiteral(EPHEMORA_APP_ID);
    switch (manager) {
    case FileManager::Nemo:
        return {u"ephemora.nemo_action"_s, u"nemo/actions/ephemora.nemo_action"_s, 0644};
    case FileManager::Dolphin:
        // Dolphin runs a service menu from the user's folders only when it is executable.
        return {appId + u".servicemenu.desktop"_s,
                u"kio/servicemenus/"_s + appId + u".servicemenu.desktop"_s, 0755};
    case FileManager::LibFm:
        return {appId + u".libfm-action.desktop"_s,
                u"file-manager/actions/"_s + appId + u".desktop"_s, 0644};
    case FileManager::Nautilus:
    case FileManager::Caja:
    case FileManager::Thunar:
        break;
    }
    return {};
}

bool runsEphemora(const QString& command)
{
    const QString program = command.trimmed().section(u' ', 0, 0);
    return program == u"ephemora"_s || program.endsWith(u"/ephemora"_s);
}

} // namespace

FileManagerActions::FileManagerActions(QString dataHome, QString configHome, QStringList dataDirs,
                                       QString templateDirectory)
    : m_dataHome(std::move(dataHome))
    , m_configHome(std::move(configHome))
    , m_dataDirs(std::move(dataDirs))
    , m_templateDirectory(std::move(templateDirectory))
{
}

QString FileManagerActions::findTemplateDirectory(const QString& applicationDirectory,
                                                  const QStringList& dataFolders)
{
    const auto holdsTemplates = [](const QString& directory) {
        return QFileInfo::exists(directory + u'/' + nautilusTemplateName) &&
               QFileInfo::exists(directory + u'/' + thunarTemplateName);
    };
    const QString besideProgram = QDir::cleanPath(applicationDirectory + u"/../share/ephemora"_s);
    if (holdsTemplates(besideProgram)) {
        return besideProgram;
    }
    for (const QString& folder : dataFolders) {
        const QString directory = folder + u"/ephemora"_s;
        if (holdsTemplates(directory)) {
            return directory;
        }
    }
    return {};
}

QString FileManagerActions::targetPath(FileManager manager) const
{
    switch (manager) {
    case FileManager::Nautilus:
        return m_dataHome + u"/nautilus/scripts/"_s + nautilusScriptName;
    case FileManager::Caja:
        return m_configHome + u"/caja/scripts/"_s + nautilusScriptName;
    case FileManager::Thunar:
        return m_configHome + u"/Thunar/uca.xml"_s;
    case FileManager::Nemo:
    case FileManager::Dolphin:
    case FileManager::LibFm:
        break;
    }
    return m_dataHome + u'/' + sharedAction(manager).inDataFolder;
}

FileManagerActions::Outcome FileManagerActions::install(FileManager manager)
{
    switch (manager) {
    case FileManager::Nautilus:
        // Scripts are executable: the file managers list only those.
        return installFile(nautilusTemplateName, targetPath(manager), 0755);
    case FileManager::Caja:
        return installFile(cajaTemplateName, targetPath(manager), 0755);
    case FileManager::Thunar:
        return installThunar();
    case FileManager::Nemo:
    case FileManager::Dolphin:
    case FileManager::LibFm:
        break;
    }
    const SharedAction shared = sharedAction(manager);
    return installFile(shared.templateName, targetPath(manager), shared.mode, shared.inDataFolder);
}

FileManagerActions::Outcome FileManagerActions::installFile(const QString& templateName,
                                                            const QString& target, mode_t mode,
                                                            const QString& inDataFolders)
{
    QByteArray contents;
    if (m_templateDirectory.isEmpty() ||
        !readAll(m_templateDirectory + u'/' + templateName, contents)) {
        return Outcome::MissingTemplate;
    }

    // The user's file comes first: it hides a system copy of the same name.
    const QFileInfo existing(target);
    if (existing.exists() || existing.isSymLink()) {
        QByteArray current;
        if (!existing.isSymLink() && existing.isFile() && readAll(target, current) &&
            current == contents) {
            return Outcome::AlreadyPresent;
        }
        return Outcome::KeptUsersFile;
    }
    if (!inDataFolders.isEmpty()) {
        for (const QString& folder : m_dataDirs) {
            if (QFileInfo::exists(folder + u'/' + inDataFolders)) {
                return Outcome::AlreadyPresent;
            }
        }
    }
    return writeAtomically(target, contents, mode) ? Outcome::Written : Outcome::Failed;
}

FileManagerActions::Outcome FileManagerActions::installThunar()
{
    QByteArray actionBytes;
    if (m_templateDirectory.isEmpty() ||
        !readAll(m_templateDirectory + u'/' + thunarTemplateName, actionBytes)) {
        return Outcome::MissingTemplate;
    }
    const QString action = QString::fromUtf8(actionBytes).trimmed();

    const QString target = thunarActionsPath();
    const QFileInfo existing(target);
    if (!existing.exists() && !existing.isSymLink()) {
        const QString fresh = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n"_s +
                              action + u"\n</actions>\n"_s;
        return writeAtomically(target, fresh.toUtf8(), 0644) ? Outcome::Written : Outcome::Failed;
    }
    // A link points at a file kept elsewhere (a dotfiles repository, say): not ours to rewrite.
    if (existing.isSymLink() || !existing.isFile()) {
        return Outcome::CannotMerge;
    }

    QByteArray bytes;
    if (!readAll(target, bytes)) {
        return Outcome::CannotMerge;
    }
    if (!Utf8::isValid(bytes)) {
        return Outcome::CannotMerge;
    }
    const QString text = QString::fromUtf8(bytes);

    bool alreadyPresent = false;
    const QString merged = mergeThunarAction(text, action, &alreadyPresent);
    if (alreadyPresent) {
        return Outcome::AlreadyPresent;
    }
    if (merged.isEmpty()) {
        return Outcome::CannotMerge;
    }
    // The merged file keeps the permissions the user gave it.
    const std::optional<mode_t> mode = permissionsOf(target);
    if (!mode) {
        return Outcome::Failed;
    }
    return writeAtomically(target, merged.toUtf8(), *mode) ? Outcome::Written : Outcome::Failed;
}

QString FileManagerActions::mergeThunarAction(const QString& existing, const QString& action,
                                              bool* alreadyPresent)
{
    *alreadyPresent = false;
    QXmlStreamReader reader(existing);
    int depth = 0;
    bool inAction = false;
    qint64 rootEnd = -1;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView name = reader.name();
            if (depth == 1 && name != u"actions"_s) {
                return {};
            }
            if (depth == 2) {
                inAction = name == u"action"_s;
            }
            if (depth == 3 && inAction && (name == u"unique-id"_s || name == u"command"_s)) {
                const bool isId = name == u"unique-id"_s;
                const QString value = reader.readElementText(); // consumes the end tag
                --depth;
                if ((isId && value.trimmed() == thunarUniqueId) || (!isId && runsEphemora(value))) {
                    *alreadyPresent = true;
                    return existing;
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 1) {
                rootEnd = reader.characterOffset();
            }
            --depth;
        }
    }
    if (reader.hasError() || rootEnd < 0) {
        return {};
    }
    // Our action goes just before "</actions>"; a root written as "<actions/>" has no such tag.
    const qsizetype closing = existing.lastIndexOf(u'<', rootEnd - 1);
    if (closing < 0 || !QStringView(existing).mid(closing).startsWith(u"</"_s)) {
        return {};
    }
    QString merged = existing;
    merged.insert(closing, action + u'\n');
    return merged;
}
