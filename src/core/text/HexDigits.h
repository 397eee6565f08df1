// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Hexadecimal digits, as UUIDs, percent-escapes and JSON's \u escapes write them.
namespace HexDigits {

// The value of a digit of either case; -1 for any other character.
constexpr int value(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The upper-case digit of the low four bits of bits.
constexpr char upper(unsigned bits)
{
    return "0123456789ABCDEF"[bits & 0xf];
}

} // namespace HexDigits
