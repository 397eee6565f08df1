// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdlib>
#include <memory>

// Replies and errors from xcb are the caller's to free with free(); holding them in one of these
// frees them on every way out.
struct XcbFree {
    void operator()(void* pointer) const noexcept { std::free(pointer); }
};

template <class T>
using XcbPointer = std::unique_ptr<T, XcbFree>;
