// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/commands/CommandTypes.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// What the interface for scripts (io.github.ephemora.Ephemora1) carries, shared by the running
// program that offers it and the command line that calls it: its names, its errors and the
// dictionaries its answers are made of. The introspection XML beside this file documents them.
namespace ScriptMessages {

inline constexpr auto interfaceName = "io.github.ephemora.Ephemora1";
inline constexpr auto objectPath = "/io/github/ephemora/Ephemora1";

// Call once per process before the first call or answer: the answers hold lists of
// dictionaries.
void registerTypes();

// "io.github.ephemora.Ephemora1.Error.NotListed" and so on; empty for Done.
QString errorName(PathOutcome::Status status);
// The status an error of the interface stands for; none for any other error.
std::optional<PathOutcome::Status> statusOfError(const QString& errorName);
// The message that goes with the error, in English, for whoever reads the bus by hand.
QString errorMessage(const PathOutcome& outcome);

QVariantMap toMap(const ListedItem& item);
ListedItem itemFromMap(const QVariantMap& map);
QVariantMap toMap(const ListedRecord& record);
ListedRecord recordFromMap(const QVariantMap& map);
QVariantMap toMap(const StoreStatus& status);
StoreStatus statusFromMap(const QVariantMap& map);

} // namespace ScriptMessages
