// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/storage/SettingsStore.h"

#include "core/desktop/Clock.h"
#include "core/desktop/Log.h"
#include "core/files/FileSystem.h"
#include "core/storage/DataFile.h"
#include "core/storage/JsonCoding.h"

using namespace Qt::Literals::StringLiterals;

SettingsStore::SettingsStore(AppPaths paths, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_paths(std::move(paths))
    , m_clock(clock)
    , m_settings(EphemoraSettings::defaults())
{
    // The timer belongs to the store, so a save still pending when the store goes away
    // neither runs nor keeps it alive.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelay);
    connect(&m_saveTimer, &QTimer::timeout, this, &SettingsStore::saveNow);
    load();
}

void SettingsStore::load()
{
    if (auto loaded = DataFile::load(m_paths.settingsURL(), m_clock.now(),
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
    emit settingsChanged(m_settings);
}

void SettingsStore::scheduleSave()
{
    m_saveTimer.start();
}

void SettingsStore::saveNow()
{
    m_saveTimer.stop();
    const FsResult written = FileSystem::writeAtomically(m_paths.settingsURL(),
                                                         EphemoraJson::encodeSettings(m_settings));
    if (!written.ok()) {
        Log::write(u"Ephemora settings save failed: "_s + written.message());
    }
    m_saveFailed = !written.ok();
    emit saved(written.ok());
}

void SettingsStore::retryFailedSave()
{
    if (m_saveFailed) {
        saveNow();
    }
}
