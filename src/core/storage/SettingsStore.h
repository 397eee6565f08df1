// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/engine/DiskWork.h"
#include "core/model/EphemoraSettings.h"
#include "core/storage/AppPaths.h"
#include "core/storage/DataFileSaver.h"

#include <QObject>

class Clock;

// The single owner of the live settings record. Loads "settings.json" once when created, tells
// observers of every assignment, and writes the record 0.35 s after the last change, through
// the DiskWork.
class SettingsStore : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds saveDelay{350};

    // disk: where the saves run; none: at once, on the caller's thread. It must outlive the store.
    SettingsStore(AppPaths paths, const Clock& clock, DiskWork* disk = nullptr,
                  QObject* parent = nullptr);

    const EphemoraSettings& settings() const { return m_settings; }
    // Every assignment is published and schedules a save; no value is changed here.
    void setSettings(EphemoraSettings settings);

    // A save saveDelay from now, replacing any save already scheduled.
    void scheduleSave() { m_file.saveSoon(); }
    // Cancels the scheduled save and returns once the record is written.
    void saveNow() { m_file.saveNow(); }
    // Writes the record again if the last save failed.
    void retryFailedSave() { m_file.retryFailedSave(); }
    bool hasPendingSave() const { return m_file.hasPendingSave(); }

    const AppPaths& paths() const { return m_paths; }
    const Clock& clock() const { return m_clock; }

signals:
    // Every assigned record, the loaded one included.
    void settingsChanged(const EphemoraSettings& settings);
    // After each write attempt; ok is false when it failed (and was logged).
    void saved(bool ok);

private:
    void load();

    AppPaths m_paths;
    const Clock& m_clock;
    EphemoraSettings m_settings;
    ImmediateDiskWork m_immediateDisk;
    DataFileSaver m_file;
};
