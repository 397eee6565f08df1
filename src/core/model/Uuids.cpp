// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/model/Uuids.h"

#include "core/text/HexDigits.h"

#include <QRandomGenerator>

#include <array>
#include <cstring>

namespace {

bool isHyphenAt(std::size_t i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}

} // namespace

namespace Uuids {

void writeText(const QUuid& id, char* out)
{
    const std::array<uchar, 16> bytes{
        uchar(id.data1 >> 24), uchar(id.data1 >> 16), uchar(id.data1 >> 8), uchar(id.data1),
        uchar(id.data2 >> 8),  uchar(id.data2),       uchar(id.data3 >> 8), uchar(id.data3),
        id.data4[0],           id.data4[1],           id.data4[2],          id.data4[3],
        id.data4[4],           id.data4[5],           id.data4[6],          id.data4[7]};
    std::size_t at = 0;
    for (const uchar byte : bytes) {
        if (isHyphenAt(at)) {
            out[at++] = '-';
        }
        out[at++] = HexDigits::upper(byte >> 4);
        out[at++] = HexDigits::upper(byte);
    }
}

namespace {

// Sixteen random bytes with the version 4 and RFC 4122 variant bits set. One generator per
// thread, seeded with 256 bits from the system: no lock and no system call per id, and two runs
// of the program never share a sequence.
std::array<uchar, 16> randomUuidBytes()
{
    thread_local QRandomGenerator generator = [] {
        std::array<quint32, 8> seed{};
        QRandomGenerator::system()->fillRange(seed.data(), seed.size());
        return QRandomGenerator(seed.data(), qsizetype(seed.size()));
    }();
    std::array<quint64, 2> words{};
    generator.fillRange(words.data(), words.size());
    std::array<uchar, 16> bytes{};
    std::memcpy(bytes.data(), words.data(), bytes.size());
    bytes[6] = uchar((bytes[6] & 0x0f) | 0x40);
    bytes[8] = uchar((bytes[8] & 0x3f) | 0x80);
    return bytes;
}

} // namespace

QString createRandomText()
{
    const std::array<uchar, 16> bytes = randomUuidBytes();
    QString result(qsizetype(textLength), Qt::Uninitialized);
    QChar* out = result.data();
    std::size_t at = 0;
    for (const uchar byte : bytes) {
        if (isHyphenAt(at)) {
            out[at++] = u'-';
        }
        out[at++] = QLatin1Char(HexDigits::upper(byte >> 4));
        out[at++] = QLatin1Char(HexDigits::upper(byte));
    }
    return result;
}

QUuid createRandom()
{
    const std::array<uchar, 16> bytes = randomUuidBytes();
    return QUuid::fromRfc4122(
        QByteArrayView(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

QString toText(const QUuid& id)
{
    std::array<char, textLength> text;
    writeText(id, text.data());
    // Widened in place: every new item gets one of these.
    QString result(qsizetype(textLength), Qt::Uninitialized);
    QChar* out = result.data();
    for (std::size_t i = 0; i < textLength; ++i) {
        out[i] = QLatin1Char(text[i]);
    }
    return result;
}

std::optional<QUuid> fromText(std::string_view text)
{
    if (text.size() != textLength) {
        return std::nullopt;
    }
    std::array<char, 16> bytes{};
    std::size_t byte = 0;
    for (std::size_t i = 0; i < textLength; ++i) {
        if (isHyphenAt(i)) {
            if (text[i] != '-') {
                return std::nullopt;
            }
            continue;
        }
        const int high = HexDigits::value(text[i]);
        const int low = HexDigits::value(text[i + 1]);
        if (high < 0 || low < 0 || isHyphenAt(i + 1)) {
            return std::nullopt;
        }
        bytes[byte++] = static_cast<char>(high << 4 | low);
        ++i;
    }
    return QUuid::fromRfc4122(QByteArrayView(bytes.data(), bytes.size()));
}

} // namespace Uuids
