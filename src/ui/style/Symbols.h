// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The symbol images of the views: an icon-theme name first, our bundled artwork otherwise.
enum class Symbol {
    Gearshape,
    ArrowDownDoc,
    Timer,
    LockFill,
    LockOpen,
    Xmark,
    Trash,
    Plus,
    FolderBadgePlus,
    DocBadgeGearshape,
    FolderBadgeGearshape,
    Doc,
    Folder,
    Menu,
    ArrowUturnBackward,
    ChevronBackward,
    ClockArrowCirclepath,
    FolderMagnifyingGlass,
};

namespace Symbols {

QIcon icon(Symbol symbol);
// The bundled artwork alone.
QIcon bundledIcon(Symbol symbol);
// The symbol drawn in one colour at size × size device-independent pixels. Cached, so rows can
// ask for it on every paint.
QPixmap tinted(Symbol symbol, const QColor& color, int size, qreal devicePixelRatio);
// A two-state icon in the given colour, for widgets that draw icons themselves (tabs, buttons).
QIcon tintedIcon(Symbol symbol, const QColor& color, int size);

} // namespace Symbols
