// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUuid>

#include <optional>
#include <string_view>

namespace Uuids {

// Length of the canonical text 8-4-4-4-12.
inline constexpr std::size_t textLength = 36;

// The canonical 36-character text in upper case.
QString toText(const QUuid& id);
void writeText(const QUuid& id, char* out); // 36 characters, no terminator

// The text of a new random (version 4) UUID, made without the detour through QUuid. Drawn from
// a fast generator seeded by the system: identities must be unique, not secret, and adding
// thousands of files must not cost a system call each.
QString createRandomText();
// The same as a QUuid, for records that keep one (QUuid::createUuid asks the system each time).
QUuid createRandom();

// 8-4-4-4-12 hexadecimal digits with hyphens, either case; nothing else.
std::optional<QUuid> fromText(std::string_view text);

} // namespace Uuids
