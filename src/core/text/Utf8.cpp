// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/Utf8.h"

#include <QUtf8StringView>

namespace Utf8 {

bool isValid(QByteArrayView bytes)
{
    // Qt's check is as strict as the rule above (the table test holds it to that) and several
    // times faster than a byte loop on mostly-ASCII text such as our JSON files.
    return QUtf8StringView(bytes.data(), bytes.size()).isValidUtf8();
}

} // namespace Utf8
