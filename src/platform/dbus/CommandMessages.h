// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/commands/CommandTypes.h"

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// One path's outcome in the answer of Apply, (ssas) on the bus.
struct PathAnswer {
    QString error; // empty: done
    QString message;
    QStringList results;
};
Q_DECLARE_METATYPE(PathAnswer)

QDBusArgument& operator<<(QDBusArgument& argument, const PathAnswer& answer);
const QDBusArgument& operator>>(const QDBusArgument& argument, PathAnswer& answer);

// What the interface for scripts (io.github.ephemora.Ephemora1) carries, shared by the running
// program that offers it and the command line that calls it: its names, its errors and the
// dictionaries its answers are made of. The introspection XML beside this file documents them.
namespace CommandMessages {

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

PathAnswer toAnswer(const PathOutcome& outcome);
// The path's outcome from its answer; an error that is not ours is Failed.
PathOutcome outcomeOf(const QString& path, const PathAnswer& answer);
// The name Apply knows the action by; empty for the actions without paths.
QString methodName(CommandAction action);
std::optional<CommandAction> actionOfMethod(const QString& name);

QVariantMap toMap(const ListedItem& item);
ListedItem itemFromMap(const QVariantMap& map);
QVariantMap toMap(const ListedRecord& record);
ListedRecord recordFromMap(const QVariantMap& map);
QVariantMap toMap(const StoreStatus& status);
StoreStatus statusFromMap(const QVariantMap& map);

} // namespace CommandMessages
