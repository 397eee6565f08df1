// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/DropZoneView.h"

#include "core/files/FileUris.h"
#include "ui/style/Symbols.h"
#include "ui/style/UiStyle.h"
#include "ui/widgets/EnterKey.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int glyphSize = 34;
constexpr int lineSpacing = 10;
constexpr int verticalMargin = 18;
constexpr int horizontalMargin = 20;

QFont titleFont(bool compact)
{
    return UiStyle::font(compact ? 14 : 18, QFont::DemiBold);
}

} // namespace

DropZoneView::DropZoneView(QWidget* parent)
    : QAbstractButton(parent)
{
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it, and Space or Enter opens the chooser; a click does not take the focus.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void DropZoneView::setTexts(const QString& title, const QString& caption)
{
    if (title == m_title && caption == m_caption) {
        return;
    }
    m_title = title;
    m_caption = caption;
    // Drawn, not a text of the button's: screen readers are told here.
    setAccessibleName(title);
    setAccessibleDescription(caption);
    updateGeometry();
    update();
}

void DropZoneView::setCompact(bool compact)
{
    if (compact != m_compact) {
        m_compact = compact;
        updateGeometry();
        update();
    }
}

DropZoneView::Layout DropZoneView::layoutFor(int width) const
{
    const int textWidth = std::max(0, width - 2 * horizontalMargin);
    const QRect titleBounds = QFontMetrics(titleFont(m_compact))
                                  .boundingRect(QRect(0, 0, textWidth, 10000),
                                                Qt::AlignHCenter | Qt::TextWordWrap, m_title);
    const QFontMetrics captionMetrics(UiStyle::captionFont());
    const int glyph = m_compact ? 0 : glyphSize + lineSpacing;
    const int spacing = m_compact ? lineSpacing / 2 : lineSpacing;
    const int margin = m_compact ? verticalMargin / 2 : verticalMargin;
    const int content = glyph + titleBounds.height() + spacing + captionMetrics.height();
    Layout layout;
    layout.height =
        std::max(m_compact ? compactMinimumHeight : minimumHeight, content + 2 * margin);
    int y = (layout.height - content) / 2;
    if (!m_compact) {
        layout.icon = QRect((width - glyphSize) / 2, y, glyphSize, glyphSize);
    }
    y += glyph;
    layout.title = QRect(horizontalMargin, y, textWidth, titleBounds.height());
    y += titleBounds.height() + spacing;
    layout.caption = QRect(horizontalMargin, y, textWidth, captionMetrics.height());
    return layout;
}

int DropZoneView::heightForWidth(int width) const
{
    return layoutFor(width).height;
}

QSize DropZoneView::sizeHint() const
{
    const int width = std::max(this->width(), 382);
    return {width, heightForWidth(width)};
}

QSize DropZoneView::minimumSizeHint() const
{
    return {200, m_compact ? compactMinimumHeight : minimumHeight};
}

QStringList DropZoneView::localPaths(const QMimeData* mime)
{
    if (mime == nullptr || !mime->hasUrls()) {
        return {};
    }
    // The list as the dragging program wrote it: QMimeData::urls() would first have QUrl mend
    // what FileUris refuses.
    return FileUris::localPathsFromUriList(mime->data(QStringLiteral("text/uri-list")));
}

void DropZoneView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void DropZoneView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void DropZoneView::dropEvent(QDropEvent* event)
{
    // Accepted even when nothing in it is a file: the drop itself did not fail.
    event->acceptProposedAction();
    const QStringList paths = localPaths(event->mimeData());
    for (const QString& path : paths) {
        emit fileDropped(path);
    }
}

void DropZoneView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QColor accent = UiStyle::accent(pal);

    constexpr qreal lineWidth = 1.1;
    const QRectF bounds = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds, 22, 22);
    painter.fillPath(shape, UiStyle::material(pal));
    painter.fillPath(shape, UiStyle::withAlpha(accent, isDown() ? 0.09 : 0.045));

    QPen dashes(UiStyle::withAlpha(accent, 0.28), lineWidth);
    dashes.setDashPattern({6 / lineWidth, 4 / lineWidth});
    painter.setPen(dashes);
    painter.setBrush(Qt::NoBrush);
    const qreal inset = lineWidth / 2;
    painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), 22 - inset, 22 - inset);
    if (UiStyle::showsFocus(this)) {
        UiStyle::drawFocusRing(painter, bounds, 22, pal);
    }

    const Layout layout = layoutFor(width());
    if (!layout.icon.isEmpty()) {
        painter.drawPixmap(layout.icon.topLeft(),
                           Symbols::tinted(Symbol::ArrowDownDoc, UiStyle::cyan(pal), glyphSize,
                                           devicePixelRatioF()));
    }
    painter.setFont(titleFont(m_compact));
    painter.setPen(UiStyle::primaryText(pal));
    painter.drawText(layout.title, Qt::AlignHCenter | Qt::TextWordWrap, m_title);
    painter.setFont(UiStyle::captionFont());
    painter.setPen(UiStyle::secondaryText(pal));
    painter.drawText(layout.caption, Qt::AlignHCenter | Qt::AlignVCenter, m_caption);
}

void DropZoneView::keyPressEvent(QKeyEvent* event)
{
    if (!EnterKey::clicks(this, event)) {
        QAbstractButton::keyPressEvent(event);
    }
}
