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

bool runsEphemora(const QString& command)
{
    const QString program = command.trimmed().section(u' ', 0, 0);
    return program == u"ephemora"_s || program.endsWith(u"/ephemora"_s);
}

} // namespace

FileManagerActions::FileManagerActions(QString dataHome, QString configHome,
                                       QString templateDirectory)
    : m_dataHome(std::move(dataHome))
    , m_configHome(std::move(configHome))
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

QString FileManagerActions::nautilusScriptPath() const
{
    return m_dataHome + u"/nautilus/scripts/"_s + nautilusScriptName;
}

QString FileManagerActions::cajaScriptPath() const
{
    return m_configHome + u"/caja/scripts/"_s + nautilusScriptName;
}

QString FileManagerActions::thunarActionsPath() const
{
    return m_configHome + u"/Thunar/uca.xml"_s;
}

FileManagerActions::Outcome FileManagerActions::installNautilusScript()
{
    return installScript(nautilusTemplateName, nautilusScriptPath());
}

FileManagerActions::Outcome FileManagerActions::installCajaScript()
{
    return installScript(cajaTemplateName, cajaScriptPath());
}

FileManagerActions::Outcome FileManagerActions::installScript(const QString& templateName,
                                                              const QString& target)
{
    QByteArray script;
    if (m_templateDirectory.isEmpty() ||
        !readAll(m_templateDirectory + u'/' + templateName, script)) {
        return Outcome::MissingTemplate;
    }

    const QFileInfo existing(target);
    if (existing.exists() || existing.isSymLink()) {
        QByteArray current;
        if (!existing.isSymLink() && existing.isFile() && readAll(target, current) &&
            current == script) {
            return Outcome::AlreadyPresent;
        }
        return Outcome::KeptUsersFile;
    }
    return writeAtomically(target, script, 0755) ? Outcome::Written : Outcome::Failed;
}

FileManagerActions::Outcome FileManagerActions::installThunarAction()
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
