// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraItem.h"
#include "core/model/EphemoraRecoveryItem.h"
#include "core/model/EphemoraSettings.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The one JSON coding of the three data files: indented, members in ascending key order,
// every key written, dates as YYYY-MM-DDTHH:MM:SSZ, UUIDs in upper case. Reading is strict: a
// missing key, a null, a wrong type, a fraction where an integer belongs, a bad UUID or date
// or an unknown theme makes the whole file unreadable. Unknown keys are ignored.
namespace EphemoraJson {

QByteArray encodeItems(const QList<EphemoraItem>& items);
QByteArray encodeSettings(const EphemoraSettings& settings);
QByteArray encodeRecoveryItems(const QList<EphemoraRecoveryItem>& items);

// On failure the result is empty and error (when given) says what was wrong.
std::optional<QList<EphemoraItem>> decodeItems(QByteArrayView json, QString* error = nullptr);
std::optional<EphemoraSettings> decodeSettings(QByteArrayView json, QString* error = nullptr);
std::optional<QList<EphemoraRecoveryItem>> decodeRecoveryItems(QByteArrayView json,
                                                               QString* error = nullptr);

} // namespace EphemoraJson
