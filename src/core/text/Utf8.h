// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>

namespace Utf8 {

// Strict UTF-8: no overlong forms, no encoded surrogates, nothing above U+10FFFF, no truncated
// sequence. Text that fails would be read with replacement characters and so name, or say,
// something else. NUL is valid here; callers that cannot hold it refuse it themselves.
bool isValid(QByteArrayView bytes);

} // namespace Utf8
