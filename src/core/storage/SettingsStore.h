// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/engine/DiskWork.h"
#include "core/model/EphemoraSettings.h"
#include "core/storage/AppPaths.h"
#include "core/storage/DataFileSaver.h"

#include <QObject>
#include <QUuid>

class Clock;
class ThemeApplier;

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

    // Stores the sanitized form of settings: what the preferences write.
    void update(const EphemoraSettings& settings);
    // Rule editing; each stores the changed record as update() does.
    void addFileTypeRule();
    void removeFileTypeRule(const QUuid& id);
    // path is standardized; a folder watched already is not added twice.
    void addAutoCleanFolder(const QString& path, Timestamp now);
    void removeAutoCleanFolder(const QUuid& id);

    // From now on the theme of every assigned record is applied (the current one at once), before
    // settingsChanged tells of it; none: no longer. theme must outlive the store or be replaced.
    void followTheme(ThemeApplier* theme);
    // Again, after something else changed how the program looks (a window shown).
    void applyCurrentTheme();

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
    ThemeApplier* m_theme = nullptr;
    ImmediateDiskWork m_immediateDisk;
    DataFileSaver m_file;
};
