// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/xdg/DefaultFileManager.h"

#include "core/files/PathNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Larger than any real list or entry; a bigger file is not read.
constexpr qint64 maxFileSize = 1024 * 1024;

QStringList listOf(const QString& value)
{
    QStringList items;
    for (const QString& item : value.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty()) {
            items.append(trimmed);
        }
    }
    return items;
}

// The values of key in the group of a key file ("[Default Applications]"), or none.
std::optional<QString> valueIn(const QString& path, const QString& group, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileSize) {
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(file.readAll());
    bool inGroup = false;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            inGroup = trimmed == QString(u'[' + group + u']');
            continue;
        }
        if (!inGroup || trimmed.startsWith(u'#')) {
            continue;
        }
        const qsizetype equals = trimmed.indexOf(u'=');
        if (equals > 0 && trimmed.left(equals).trimmed() == key) {
            return trimmed.mid(equals + 1).trimmed().toString();
        }
    }
    return std::nullopt;
}

QString splitEnvironment(const char* name, QStringList* list, const QStringList& fallback)
{
    const QString value = qEnvironmentVariable(name);
    *list = value.split(u':', Qt::SkipEmptyParts);
    if (list->isEmpty()) {
        *list = fallback;
    }
    return value;
}

// What a file manager is, by its program's name, and what shows an item in it.
enum class Family { Other, SelectOption, CajaSelect, FileSelects, Folder };

Family familyOf(const QString& program)
{
    const QString name = PathNames::lastComponent(program);
    // These select the item in its folder when given --select.
    if (name == u"nautilus"_s || name == u"dolphin"_s) {
        return Family::SelectOption;
    }
    if (name == u"caja"_s) {
        return Family::CajaSelect;
    }
    // Thunar given a file opens its folder with the file selected; given a folder, opens it.
    if (name == u"thunar"_s || name == u"Thunar"_s) {
        return Family::FileSelects;
    }
    // These open a folder; the item cannot be selected from their command line.
    if (name == u"nemo"_s || name == u"pcmanfm"_s || name == u"pcmanfm-qt"_s) {
        return Family::Folder;
    }
    return Family::Other;
}

} // namespace

DefaultFileManager::Folders DefaultFileManager::fromEnvironment()
{
    Folders folders;
    const QString home = QDir::homePath();
    folders.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!folders.configHome.startsWith(u'/')) {
        folders.configHome = home + u"/.config"_s;
    }
    folders.dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!folders.dataHome.startsWith(u'/')) {
        folders.dataHome = home + u"/.local/share"_s;
    }
    splitEnvironment("XDG_CONFIG_DIRS", &folders.configDirs, {u"/etc/xdg"_s});
    splitEnvironment("XDG_DATA_DIRS", &folders.dataDirs, {u"/usr/local/share"_s, u"/usr/share"_s});
    folders.desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    return folders;
}

DefaultFileManager::DefaultFileManager(Folders folders)
    : m_folders(std::move(folders))
{
}

QStringList DefaultFileManager::applicationFolders() const
{
    QStringList folders{m_folders.dataHome + u"/applications"_s};
    for (const QString& dir : m_folders.dataDirs) {
        folders.append(dir + u"/applications"_s);
    }
    return folders;
}

QString DefaultFileManager::entryPath(const QString& id) const
{
    if (id.isEmpty() || id.contains(u'/') || !id.endsWith(u".desktop"_s)) {
        return {};
    }
    for (const QString& folder : applicationFolders()) {
        const QString path = folder + u'/' + id;
        if (QFileInfo(path).isFile()) {
            return path;
        }
        // "kde-dolphin.desktop" may be kde/dolphin.desktop.
        const QString nested = folder + u'/' + QString(id).replace(u'-', u'/');
        if (id.contains(u'-') && QFileInfo(nested).isFile()) {
            return nested;
        }
    }
    return {};
}

QString DefaultFileManager::defaultApplication(const QString& mimeType) const
{
    // The lists in the order of their weight: for each folder, the desktop's own first.
    QStringList lists;
    QStringList listFolders{m_folders.configHome};
    listFolders += m_folders.configDirs;
    listFolders += applicationFolders();
    for (const QString& folder : std::as_const(listFolders)) {
        for (const QString& desktop : m_folders.desktops) {
            lists.append(folder + u'/' + desktop.toLower() + u"-mimeapps.list"_s);
        }
        lists.append(folder + u"/mimeapps.list"_s);
    }

    QSet<QString> removed;
    QStringList added;
    for (const QString& list : std::as_const(lists)) {
        // A removal in a list weighs on the lists below it, not on its own defaults.
        for (const QString& id :
             listOf(valueIn(list, u"Default Applications"_s, mimeType).value_or(QString()))) {
            if (!removed.contains(id) && !entryPath(id).isEmpty()) {
                return id;
            }
        }
        for (const QString& id :
             listOf(valueIn(list, u"Added Associations"_s, mimeType).value_or(QString()))) {
            if (!removed.contains(id)) {
                added.append(id);
            }
        }
        for (const QString& id :
             listOf(valueIn(list, u"Removed Associations"_s, mimeType).value_or(QString()))) {
            removed.insert(id);
        }
    }
    for (const QString& id : std::as_const(added)) {
        if (!entryPath(id).isEmpty()) {
            return id;
        }
    }

    // The entries that take the type, the user's folder first.
    for (const QString& folder : applicationFolders()) {
        QStringList takers;
        if (const auto cached = valueIn(folder + u"/mimeinfo.cache"_s, u"MIME Cache"_s, mimeType)) {
            takers = listOf(*cached);
        } else if (!QFileInfo::exists(folder + u"/mimeinfo.cache"_s)) {
            // No cache written (an install without update-desktop-database): the entries.
            const QStringList entries =
                QDir(folder).entryList({u"*.desktop"_s}, QDir::Files, QDir::Name);
            for (const QString& entry : entries) {
                const auto types =
                    valueIn(folder + u'/' + entry, u"Desktop Entry"_s, u"MimeType"_s);
                if (types && listOf(*types).contains(mimeType)) {
                    takers.append(entry);
                }
            }
        }
        for (const QString& id : std::as_const(takers)) {
            if (!removed.contains(id) && !entryPath(id).isEmpty()) {
                return id;
            }
        }
    }
    return {};
}

QString DefaultFileManager::xfcePreferredFileManager() const
{
    const bool xfce =
        std::any_of(m_folders.desktops.cbegin(), m_folders.desktops.cend(), [](const QString& d) {
            return d.compare(u"XFCE"_s, Qt::CaseInsensitive) == 0;
        });
    if (!xfce) {
        return {};
    }
    QStringList folders{m_folders.configHome};
    folders += m_folders.configDirs;
    for (const QString& folder : std::as_const(folders)) {
        const QString path = folder + u"/xfce4/helpers.rc"_s;
        // helpers.rc has no group: its keys come before any.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileSize) {
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        for (const QStringView line : QStringView(text).split(u'\n')) {
            const QStringView trimmed = line.trimmed();
            if (trimmed.startsWith(u"FileManager="_s)) {
                const QString helper = trimmed.mid(12).trimmed().toString();
                if (!helper.isEmpty()) {
                    return helper;
                }
            }
        }
    }
    // XFCE's own choice where the user made none.
    return entryPath(u"thunar.desktop"_s).isEmpty() ? QString() : u"thunar"_s;
}

std::optional<DefaultFileManager::Command>
DefaultFileManager::revealCommand(const QString& path) const
{
    QStringList exec;
    const QString xfceHelper = xfcePreferredFileManager();
    if (!xfceHelper.isEmpty() && familyOf(xfceHelper) != Family::Other) {
        exec = QStringList{xfceHelper};
    } else {
        const QString entry = entryPath(defaultApplication(u"inode/directory"_s));
        if (entry.isEmpty()) {
            return std::nullopt;
        }
        exec = execWords(valueIn(entry, u"Desktop Entry"_s, u"Exec"_s).value_or(QString()));
        if (exec.isEmpty()) {
            return std::nullopt;
        }
    }

    const QString folder = PathNames::parentPath(path);
    const QString program = exec.takeFirst();
    switch (familyOf(program)) {
    case Family::SelectOption:
        return Command{program, {u"--select"_s, path}};
    case Family::CajaSelect:
        return Command{program, {u"--no-desktop"_s, u"--select"_s, path}};
    case Family::FileSelects:
        return Command{program, {QFileInfo(path).isDir() ? folder : path}};
    case Family::Folder:
        return Command{program, {folder}};
    case Family::Other:
        break;
    }
    // The entry's own line, the folder in place of the files it takes.
    QStringList arguments;
    bool placed = false;
    for (const QString& word : std::as_const(exec)) {
        if (word == u"%f"_s || word == u"%F"_s || word == u"%u"_s || word == u"%U"_s) {
            if (!placed) {
                arguments.append(folder);
                placed = true;
            }
            continue;
        }
        QString expanded;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word.at(i) == u'%' && i + 1 < word.size()) {
                ++i;
                if (word.at(i) == u'%') {
                    expanded += u'%';
                }
                // Other field codes (the icon, the name, the entry) are dropped.
                continue;
            }
            expanded += word.at(i);
        }
        if (!expanded.isEmpty()) {
            arguments.append(expanded);
        }
    }
    if (!placed) {
        arguments.append(folder);
    }
    return Command{program, arguments};
}

QStringList DefaultFileManager::execWords(const QString& exec)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size()) {
                word += exec.at(++i);
            } else {
                word += c;
            }
        } else if (c == u'"') {
            quoted = true;
            inWord = true;
        } else if (c == u' ' || c == u'\t') {
            if (inWord) {
                words.append(word);
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        return {};
    }
    if (inWord) {
        words.append(word);
    }
    return words;
}
