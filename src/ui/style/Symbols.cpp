// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style/Symbols.h"

#include <QHash>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

static void initSymbolResources()
{
    // The resources live in a static library, so nothing would pull them in by itself.
    static const bool done = [] {
        Q_INIT_RESOURCE(symbols);
        return true;
    }();
    Q_UNUSED(done);
}

namespace Symbols {

namespace {

struct Names {
    const char* themeName;
    const char* bundledName;
};

Names names(Symbol symbol)
{
    switch (symbol) {
    case Symbol::Gearshape:
        return {"emblem-system-symbolic", "gearshape"};
    case Symbol::ArrowDownDoc:
        return {"document-save-symbolic", "arrow.down.doc"};
    case Symbol::Timer:
        return {"alarm-symbolic", "timer"};
    case Symbol::LockFill:
        return {"changes-prevent-symbolic", "lock.fill"};
    case Symbol::LockOpen:
        return {"changes-allow-symbolic", "lock.open"};
    case Symbol::Xmark:
        return {"window-close-symbolic", "xmark"};
    case Symbol::Trash:
        return {"user-trash-symbolic", "trash"};
    case Symbol::Plus:
        return {"list-add-symbolic", "plus"};
    case Symbol::FolderBadgePlus:
        return {"folder-new-symbolic", "folder.badge.plus"};
    case Symbol::DocBadgeGearshape:
        return {"document-properties-symbolic", "doc.badge.gearshape"};
    case Symbol::FolderBadgeGearshape:
        return {"folder-symbolic", "folder.badge.gearshape"};
    case Symbol::Doc:
        return {"text-x-generic", "doc"};
    case Symbol::Folder:
        return {"folder", "folder"};
    case Symbol::Menu:
        return {"open-menu-symbolic", "line.3.horizontal"};
    case Symbol::ArrowUturnBackward:
        return {"edit-undo-symbolic", "arrow.uturn.backward"};
    case Symbol::ChevronBackward:
        return {"go-previous-symbolic", "chevron.backward"};
    case Symbol::ClockArrowCirclepath:
        return {"document-open-recent-symbolic", "clock.arrow.circlepath"};
    case Symbol::FolderMagnifyingGlass:
        return {"folder-open-symbolic", "folder.magnifyingglass"};
    }
    return {"", "doc"};
}

struct TintKey {
    Symbol symbol;
    QRgb color;
    int size;
    qreal ratio;
    friend bool operator==(const TintKey&, const TintKey&) = default;
};

size_t qHash(const TintKey& key, size_t seed = 0)
{
    return qHashMulti(seed, static_cast<int>(key.symbol), key.color, key.size, key.ratio);
}

} // namespace

QIcon bundledIcon(Symbol symbol)
{
    initSymbolResources();
    return QIcon(u":/symbols/"_s + QLatin1String(names(symbol).bundledName) + u".svg"_s);
}

QIcon icon(Symbol symbol)
{
    return QIcon::fromTheme(QLatin1String(names(symbol).themeName), bundledIcon(symbol));
}

QPixmap tinted(Symbol symbol, const QColor& color, int size, qreal devicePixelRatio)
{
    static QHash<TintKey, QPixmap> cache;
    const TintKey key{symbol, color.rgba(), size, devicePixelRatio};
    if (const auto found = cache.constFind(key); found != cache.constEnd()) {
        return *found;
    }
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap shape = icon(symbol).pixmap(QSize(pixels, pixels));
    QPixmap result(pixels, pixels);
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        painter.drawPixmap(QRect(0, 0, pixels, pixels), shape);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRect(0, 0, pixels, pixels), color);
    }
    result.setDevicePixelRatio(devicePixelRatio);
    cache.insert(key, result);
    return result;
}

QIcon tintedIcon(Symbol symbol, const QColor& color, int size)
{
    QIcon result;
    result.addPixmap(tinted(symbol, color, size, 1.0));
    result.addPixmap(tinted(symbol, color, size, 2.0));
    return result;
}

} // namespace Symbols
