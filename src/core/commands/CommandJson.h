// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/commands/CommandTypes.h"

#include <QByteArray>
#include <QList>

// The JSON that `ephemora --list --json`, `--recovery --json` and `--status --json` print, for
// scripts: one object, indented, members in ascending key order, every key always written (null
// where there is nothing), dates as YYYY-MM-DDTHH:MM:SSZ in UTC as in the data files, UUIDs in
// upper case. The man page documents each shape; keys are only ever added.
namespace CommandJson {

// {"items": [{addedAt, displayName, expiresAt, failure, id, locked, path, secondsLeft}...]}
QByteArray encodeItems(const QList<ListedItem>& items);
// {"records": [{deletedAt, displayName, failure, id, originalPath, purgeAfter,
// recoveryPath}...]}
QByteArray encodeRecords(const QList<ListedRecord>& records);
// {dataFolder, failing, inRecovery, items, locked, nextExpiry: {displayName, expiresAt, path}
// or null, paused, running}
QByteArray encodeStatus(const StoreStatus& status);

} // namespace CommandJson
