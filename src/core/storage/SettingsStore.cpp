// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/storage/SettingsStore.h"

#include "core/desktop/ThemeApplier.h"
#include "core/model/Clock.h"
#include "core/storage/DataFile.h"
#include "core/storage/JsonCoding.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

SettingsStore::SettingsStore(AppPaths paths, const Clock& clock, DiskWork* disk, QObject* parent)
    : QObject(parent)
    , m_paths(std::move(paths))
    , m_clock(clock)
    , m_settings(EphemoraSettings::defaults())
    , m_file(m_paths.settingsPath(), u"Ephemora settings save failed: "_s, saveDelay,
             disk ? *disk : m_immediateDisk, [this]() -> DataFileSaver::Encode {
                 return [settings = m_settings] { return EphemoraJson::encodeSettings(settings); };
             })
{
    connect(&m_file, &DataFileSaver::saved, this, &SettingsStore::saved);
    load();
}

void SettingsStore::load()
{
    if (auto loaded = DataFile::load(m_paths.settingsPath(), m_clock.now(),
                                     [](QByteArrayView json, QString* error) {
                                         return EphemoraJson::decodeSettings(json, error);
                                     })) {
        // Written back after the debounce, in the current layout.
        setSettings(std::move(*loaded));
        return;
    }
    setSettings(EphemoraSettings::defaults());
    saveNow();
}

void SettingsStore::setSettings(EphemoraSettings settings)
{
    m_settings = std::move(settings);
    scheduleSave();
    applyCurrentTheme();
    emit settingsChanged(m_settings);
}

void SettingsStore::update(const EphemoraSettings& settings)
{
    setSettings(EphemoraSettings::sanitize(settings));
}

void SettingsStore::addFileTypeRule()
{
    EphemoraSettings changed = m_settings;
    changed.fileTypeRules.prepend(EphemoraFileTypeRule::newRule());
    update(changed);
}

void SettingsStore::removeFileTypeRule(const QUuid& id)
{
    EphemoraSettings changed = m_settings;
    changed.fileTypeRules.removeIf([&](const EphemoraFileTypeRule& rule) { return rule.id == id; });
    update(changed);
}

void SettingsStore::addAutoCleanFolder(const QString& path, Timestamp now)
{
    EphemoraSettings changed = m_settings;
    const bool known = std::any_of(
        changed.autoCleanFolders.cbegin(), changed.autoCleanFolders.cend(),
        [&](const EphemoraAutoCleanFolderRule& rule) { return rule.folderPath == path; });
    if (!known) {
        changed.autoCleanFolders.prepend(EphemoraAutoCleanFolderRule::newRule(path, now));
    }
    update(changed);
}

void SettingsStore::removeAutoCleanFolder(const QUuid& id)
{
    EphemoraSettings changed = m_settings;
    changed.autoCleanFolders.removeIf(
        [&](const EphemoraAutoCleanFolderRule& rule) { return rule.id == id; });
    update(changed);
}

void SettingsStore::followTheme(ThemeApplier* theme)
{
    m_theme = theme;
    applyCurrentTheme();
}

void SettingsStore::applyCurrentTheme()
{
    if (m_theme) {
        m_theme->applyTheme(m_settings.theme);
    }
}
