// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style/FileIconProvider.h"

#include "core/files/PathNames.h"
#include "ui/style/Symbols.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

FileIconProvider& FileIconProvider::shared()
{
    static FileIconProvider provider;
    return provider;
}

QString FileIconProvider::cacheKey(const QString& path)
{
    const QString name = PathNames::lastComponent(path);
    const QStringView extension = PathNames::extension(name);
    return extension.isEmpty() ? u"_blank"_s : extension.toString().toLower();
}

QPixmap FileIconProvider::icon(const QString& path)
{
    const QString key = cacheKey(path);
    if (const auto found = m_cache.constFind(key); found != m_cache.constEnd()) {
        return *found;
    }
    QPixmap pixmap = lookUp(path);
    m_cache.insert(key, pixmap);
    return pixmap;
}

QPixmap FileIconProvider::lookUp(const QString& path) const
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const int pixels = qRound(iconSize * ratio);

    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path);
    QIcon themed = QIcon::fromTheme(mime.iconName());
    if (themed.isNull()) {
        themed = QIcon::fromTheme(mime.genericIconName());
    }

    QPixmap result(pixels, pixels);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!themed.isNull()) {
        // Scaled to fill the square whatever size the theme had at hand.
        painter.drawPixmap(QRect(0, 0, pixels, pixels), themed.pixmap(QSize(pixels, pixels)));
    } else {
        const Symbol symbol =
            mime.inherits(u"inode/directory"_s) || mime.name() == u"inode/directory"_s
                ? Symbol::Folder
                : Symbol::Doc;
        painter.drawPixmap(QRect(0, 0, pixels, pixels),
                           Symbols::tinted(symbol, QColor(0x8e, 0x8e, 0x93), iconSize, ratio));
    }
    painter.end();
    result.setDevicePixelRatio(ratio);
    return result;
}
