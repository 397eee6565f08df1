// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/PanelRowView.h"

#include "ui/style/FileIconProvider.h"
#include "ui/style/UiStyle.h"
#include "ui/widgets/RowIconButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int margin = 12;
constexpr int spacing = 10;
constexpr int minimumGap = 6;
constexpr qreal radius = 16;

QFont nameFont()
{
    return UiStyle::font(13, QFont::DemiBold);
}
QFont detailFont()
{
    return UiStyle::font(12);
}

// A row as a screen reader sees it: an item of a list, named by its file, described by its
// detail line.
class PanelRowAccessible : public QAccessibleWidget {
public:
    explicit PanelRowAccessible(PanelRowView* row)
        : QAccessibleWidget(row, QAccessible::ListItem)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        const auto* row = static_cast<const PanelRowView*>(widget());
        switch (kind) {
        case QAccessible::Name:
            return row->name();
        case QAccessible::Description:
            return row->statusText();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override
    {
        const auto* row = static_cast<const PanelRowView*>(widget());
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = row->isCurrent();
        state.focusable = true;
        state.focused = row->showsFocus();
        return state;
    }
};

// Qt asks with each class name of the object's, from its own up: the base's name serves every
// kind of row.
QAccessibleInterface* accessibleRow(const QString& className, QObject* object)
{
    if (className == QLatin1String(PanelRowView::staticMetaObject.className()) && object &&
        object->isWidgetType()) {
        return new PanelRowAccessible(static_cast<PanelRowView*>(object));
    }
    return nullptr;
}

} // namespace

PanelRowView::PanelRowView(QWidget* parent)
    : QWidget(parent)
{
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleRow);
        return true;
    }();
    Q_UNUSED(accessible);
    setFixedHeight(rowHeight);
}

RowIconButton* PanelRowView::addButton(Symbol symbol, bool danger)
{
    auto* button = new RowIconButton(symbol, danger, this);
    button->setFocusPolicy(m_current ? Qt::TabFocus : Qt::NoFocus);
    button->setConcealed(!m_showsButtons);
    button->installEventFilter(this);
    m_buttons.append(button);
    return button;
}

void PanelRowView::setFace(const QString& iconPath, const QString& name, const QString& detail,
                           Tone tone)
{
    if (iconPath == m_iconPath && name == m_name) {
        setDetail(detail, tone);
        return;
    }
    m_iconPath = iconPath;
    m_name = name;
    m_detail = detail;
    m_tone = tone;
    update();
}

void PanelRowView::setDetail(const QString& detail, Tone tone)
{
    if (detail == m_detail && tone == m_tone) {
        return;
    }
    m_detail = detail;
    m_tone = tone;
    update(detailLineRect());
}

void PanelRowView::setCurrent(bool current, bool showFocus)
{
    if (current == m_current && showFocus == m_showFocus) {
        return;
    }
    m_current = current;
    m_showFocus = showFocus;
    for (RowIconButton* button : std::as_const(m_buttons)) {
        button->setFocusPolicy(current ? Qt::TabFocus : Qt::NoFocus);
    }
    updateButtonsShown();
    update();
}

void PanelRowView::updateButtonsShown()
{
    const bool buttonFocused =
        std::any_of(m_buttons.cbegin(), m_buttons.cend(),
                    [](const RowIconButton* each) { return each->hasFocus(); });
    const bool shown = m_hovered || showsFocus() || buttonFocused;
    if (shown == m_showsButtons) {
        return;
    }
    m_showsButtons = shown;
    for (RowIconButton* button : std::as_const(m_buttons)) {
        button->setConcealed(!shown);
    }
    // The name's room changes with them.
    update();
}

void PanelRowView::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    updateButtonsShown();
    QWidget::enterEvent(event);
}

void PanelRowView::leaveEvent(QEvent* event)
{
    m_hovered = false;
    updateButtonsShown();
    QWidget::leaveEvent(event);
}

bool PanelRowView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        updateButtonsShown();
        if (event->type() == QEvent::FocusIn) {
            emit buttonFocused();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PanelRowView::setMarked(bool marked)
{
    if (marked != m_marked) {
        m_marked = marked;
        update();
    }
}

QRect PanelRowView::textRect() const
{
    const int left = margin + FileIconProvider::iconSize + spacing;
    const auto count = m_showsButtons ? static_cast<int>(m_buttons.size()) : 0;
    const int buttons = count * RowIconButton::side + std::max(0, count - 1) * spacing;
    const int right =
        count > 0 ? width() - margin - buttons - spacing - minimumGap - spacing : width() - margin;
    return {left, margin, std::max(0, right - left), height() - 2 * margin};
}

PanelRowView::TextLines PanelRowView::textLines() const
{
    const QRect text = textRect();
    const int nameHeight = QFontMetrics(nameFont()).height();
    const int detailHeight = QFontMetrics(detailFont()).height();
    const int top = text.top() + (text.height() - (nameHeight + 3 + detailHeight)) / 2;
    return {QRect(text.left(), top, text.width(), nameHeight),
            QRect(text.left(), top + nameHeight + 3, text.width(), detailHeight)};
}

QRect PanelRowView::detailLineRect() const
{
    // A little room around the line for glyphs that reach past the font's height.
    return textLines().detail.adjusted(-2, -2, 2, 2) & textRect().adjusted(-2, -2, 2, 2);
}

void PanelRowView::resizeEvent(QResizeEvent*)
{
    int x = width() - margin - RowIconButton::side;
    const int y = (height() - RowIconButton::side) / 2;
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
        (*it)->move(x, y);
        x -= RowIconButton::side + spacing;
    }
}

void PanelRowView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QRect dirty = event->rect();

    QLinearGradient sheen(rect().topLeft(), rect().bottomRight());
    sheen.setColorAt(0, UiStyle::withAlpha(Qt::white, 0.10));
    sheen.setColorAt(1, UiStyle::withAlpha(UiStyle::accent(pal), 0.035));
    // Away from the rounded corners and the border the shape covers every pixel, so a plain
    // fill gives the same result for a fraction of the cost (the clock's redraws land there).
    const QRect inner = rect().adjusted(int(radius), 1, -int(radius), -1);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (inner.contains(dirty)) {
        painter.fillRect(dirty, UiStyle::material(pal));
        painter.fillRect(dirty, sheen);
    } else {
        painter.fillPath(shape, UiStyle::material(pal));
        painter.fillPath(shape, sheen);
        painter.strokePath(shape, QPen(UiStyle::isDark(pal) ? UiStyle::withAlpha(Qt::white, 0.07)
                                                            : UiStyle::withAlpha(Qt::black, 0.05),
                                       1));
    }
    if (m_marked) {
        // Just added: a tint of the accent colour that the list takes away again.
        painter.fillPath(shape, UiStyle::withAlpha(UiStyle::accent(pal), 0.16));
    }
    if (showsFocus()) {
        UiStyle::drawFocusRing(painter, rect(), radius, pal);
    }

    const QRect iconRect(margin, (height() - FileIconProvider::iconSize) / 2,
                         FileIconProvider::iconSize, FileIconProvider::iconSize);
    if (dirty.intersects(iconRect)) {
        painter.drawPixmap(iconRect, FileIconProvider::shared().icon(m_iconPath));
    }

    const TextLines lines = textLines();
    if (dirty.intersects(lines.name.adjusted(-2, -2, 2, 2))) {
        const QFont name = nameFont();
        painter.setFont(name);
        painter.setPen(UiStyle::primaryText(pal));
        painter.drawText(
            lines.name, Qt::AlignLeading | Qt::AlignVCenter,
            QFontMetrics(name).elidedText(m_name, Qt::ElideMiddle, lines.name.width() - 4));
    }
    if (dirty.intersects(lines.detail.adjusted(-2, -2, 2, 2))) {
        const QFont detail = detailFont();
        painter.setFont(detail);
        painter.setPen(m_tone == Tone::Failure   ? UiStyle::red(pal)
                       : m_tone == Tone::Warning ? UiStyle::orange(pal)
                                                 : UiStyle::secondaryText(pal));
        painter.drawText(lines.detail, Qt::AlignLeading | Qt::AlignVCenter,
                         fittedDetail(QFontMetrics(detail), lines.detail.width()));
    }
}

QString PanelRowView::shownDetail() const
{
    return fittedDetail(QFontMetrics(detailFont()), textLines().detail.width());
}

QString PanelRowView::fittedDetail(const QFontMetrics& metrics, int width) const
{
    return metrics.elidedText(m_detail, Qt::ElideRight, width);
}

void PanelRowView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void PanelRowView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && textRect().contains(event->position().toPoint())) {
        activate();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}
