// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/files/NumberedNames.h"

#include "core/files/PathNames.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

qsizetype utf8Length(QStringView text)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

// The longest start of text whose UTF-8 form takes at most maxBytes, cut between characters.
QStringView leadingBytes(QStringView text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype step =
            QChar::isHighSurrogate(text[end].unicode()) && end + 1 < text.size() ? 2 : 1;
        const qsizetype size = utf8Length(text.sliced(end, step));
        if (bytes + size > maxBytes) {
            break;
        }
        bytes += size;
        end += step;
    }
    return text.first(end);
}

} // namespace

QString NumberedNames::candidate(const QString& name, qint64 number, qsizetype reservedBytes)
{
    // No UTF-16 unit takes more than three bytes of UTF-8: most names are plainly short enough.
    if (number == 0 && name.size() * 3 <= maxNameBytes - reservedBytes) {
        return name;
    }
    const QString suffix = number == 0 ? QString() : u'-' + QString::number(number);
    const qsizetype limit = std::max<qsizetype>(maxNameBytes - reservedBytes, 1);
    QStringView base = PathNames::baseName(name);
    const QStringView extension = PathNames::extension(name);
    QString dottedExtension = extension.isEmpty() ? QString() : u'.' + extension.toString();
    const qsizetype fixedBytes = utf8Length(suffix) + utf8Length(dottedExtension);
    if (number == 0 && utf8Length(name) <= limit) {
        return name;
    }
    if (utf8Length(base) + fixedBytes <= limit) {
        return base.toString() + suffix + dottedExtension;
    }
    // An extension that leaves no room for the name is given up: the name's start counts more.
    if (fixedBytes + 1 > limit) {
        base = name;
        dottedExtension.clear();
    }
    const qsizetype budget = limit - utf8Length(suffix) - utf8Length(dottedExtension);
    return leadingBytes(base, budget).toString() + suffix + dottedExtension;
}
