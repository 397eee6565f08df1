// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/storage/DataFileSaver.h"

#include "core/engine/DiskWork.h"
#include "core/storage/DataFile.h"

#include <memory>

DataFileSaver::DataFileSaver(QString path, QString failurePrefix, std::chrono::milliseconds delay,
                             DiskWork& disk, Snapshot snapshot, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_failurePrefix(std::move(failurePrefix))
    , m_disk(disk)
    , m_snapshot(std::move(snapshot))
{
    // The timer belongs to the saver: a save pending when it goes away never runs.
    m_timer.setSingleShot(true);
    m_timer.setInterval(delay);
    connect(&m_timer, &QTimer::timeout, this, &DataFileSaver::saveInBackground);
}

DataFileSaver::~DataFileSaver()
{
    m_disk.drain();
}

void DataFileSaver::saveSoon()
{
    m_timer.start();
}

void DataFileSaver::saveInBackground()
{
    m_timer.stop();
    auto written = std::make_shared<bool>(false);
    m_disk.post([written, path = m_path, prefix = m_failurePrefix,
                 encode = m_snapshot()] { *written = DataFile::save(path, encode(), prefix).ok(); },
                [this, written] { noteSaved(*written); });
    if (m_next) {
        m_next->saveInBackground();
    }
}

bool DataFileSaver::saveNow()
{
    m_timer.stop();
    // Whatever is still on its way lands first, so that the copy taken is the latest.
    m_disk.drain();
    saveInBackground();
    m_disk.drain();
    return !m_failed;
}

bool DataFileSaver::retryFailedSave()
{
    if (!m_failed) {
        return false;
    }
    saveInBackground();
    return true;
}

void DataFileSaver::noteSaved(bool ok)
{
    m_failed = !ok;
    emit saved(ok);
}
