// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

class DiskWork;

// Writes one data file through the DiskWork, a moment after the last change asked for it, and
// again at the next retry when a write failed.
class DataFileSaver : public QObject {
    Q_OBJECT
public:
    // Runs on the DiskWork's thread: the bytes of the file, from a copy taken on the owner's.
    using Encode = std::function<QByteArray()>;
    // Runs on the owner's thread when a save starts: the copy of what is to be written.
    using Snapshot = std::function<Encode()>;

    // failurePrefix starts the log line of a failed write ("Ephemora state save failed: ").
    DataFileSaver(QString path, QString failurePrefix, std::chrono::milliseconds delay,
                  DiskWork& disk, Snapshot snapshot, QObject* parent = nullptr);
    // What is on its way calls back into the saver: it lands first.
    ~DataFileSaver() override;

    const QString& path() const { return m_path; }

    // Another file that must be written after this one whenever this one is.
    void alsoSave(DataFileSaver& next) { m_next = &next; }

    // A save delay from now, replacing one already scheduled.
    void saveSoon();
    // Through the DiskWork, with what is there now; the scheduled save is no longer needed.
    void saveInBackground();
    // The same, and returns once it is on the disk, after whatever the DiskWork still had to do
    // (for the end of the program); false when the write failed.
    bool saveNow();
    // Saves again if the last write failed; false when there was nothing to retry.
    bool retryFailedSave();
    bool hasPendingSave() const { return m_timer.isActive(); }
    // A change waits for its save, or the last write failed: the file on disk is not current.
    bool needsSave() const { return m_timer.isActive() || m_failed; }

    // For a caller that writes the file itself (the expiry pass writes both lists ahead): it
    // takes the scheduled save's place, and says how its write went.
    void cancelPendingSave() { m_timer.stop(); }
    void noteSaved(bool ok);
    // The file must be written again at the next retry, though its own write went well (the one
    // written with it failed).
    void markForRetry() { m_failed = true; }

signals:
    // After each write attempt; ok is false on failure (logged).
    void saved(bool ok);

private:
    QString m_path;
    QString m_failurePrefix;
    DiskWork& m_disk;
    Snapshot m_snapshot;
    DataFileSaver* m_next = nullptr;
    QTimer m_timer;
    bool m_failed = false;
};
