// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/FileRowView.h"

#include "core/engine/EphemoraStore.h"
#include "core/text/DurationFormatter.h"
#include "core/text/Localized.h"
#include "ui/panel/ItemTimeView.h"
#include "ui/style/FileIconProvider.h"
#include "ui/style/UiStyle.h"
#include "ui/widgets/RowIconButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int margin = 12;
constexpr int spacing = 10;
constexpr int minimumGap = 6;

QFont nameFont()
{
    return UiStyle::font(13, QFont::DemiBold);
}
QFont remainingFont()
{
    return UiStyle::font(12);
}

// A row as a screen reader sees it: an item of a list, named by the item, described by its time
// left.
class FileRowAccessible : public QAccessibleWidget {
public:
    explicit FileRowAccessible(FileRowView* row)
        : QAccessibleWidget(row, QAccessible::ListItem)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        const auto* row = static_cast<const FileRowView*>(widget());
        switch (kind) {
        case QAccessible::Name:
            return row->item().displayName;
        case QAccessible::Description:
            return row->statusText();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override
    {
        const auto* row = static_cast<const FileRowView*>(widget());
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = row->isCurrent();
        state.focusable = true;
        state.focused = row->showsFocus();
        return state;
    }
};

QAccessibleInterface* accessibleRow(const QString& className, QObject* object)
{
    if (className == QLatin1String(FileRowView::staticMetaObject.className()) && object &&
        object->isWidgetType()) {
        return new FileRowAccessible(static_cast<FileRowView*>(object));
    }
    return nullptr;
}

} // namespace

FileRowView::FileRowView(EphemoraStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleRow);
        return true;
    }();
    Q_UNUSED(accessible);
    setFixedHeight(rowHeight);
    m_buttons[TimerButton] = new RowIconButton(Symbol::Timer, false, this);
    m_buttons[LockButton] = new RowIconButton(Symbol::LockOpen, false, this);
    m_buttons[RemoveButton] = new RowIconButton(Symbol::Xmark, false, this);
    m_buttons[DeleteButton] = new RowIconButton(Symbol::Trash, true, this);
    connect(m_buttons[TimerButton], &QAbstractButton::clicked, this, [this] { showTimeEditor(); });
    connect(m_buttons[LockButton], &QAbstractButton::clicked, this,
            [this] { m_store.toggleLock(m_item); });
    connect(m_buttons[RemoveButton], &QAbstractButton::clicked, this,
            [this] { m_store.removeFromList(m_item); });
    connect(m_buttons[DeleteButton], &QAbstractButton::clicked, this,
            [this] { m_store.deleteNow(m_item); });
    updateButtons();
}

void FileRowView::setItem(const EphemoraItem& item, Timestamp now)
{
    const std::optional<FsResult> failure = m_store.disposalFailure(item.id);
    QString failureLine = failure ? failureText(*failure) : QString();
    if (item == m_item && now == m_now && failureLine == m_failure) {
        return;
    }
    const bool sameItem = item == m_item && failureLine == m_failure;
    m_item = item;
    m_now = now;
    m_remaining = remainingText(m_item, m_now, paused());
    m_failure = std::move(failureLine);
    m_failureLine = failure && failure->error ? u"\u26A0 "_s + failureReason(*failure) : QString();
    if (!sameItem) {
        updateButtons();
        // The whole reason, as the log has it, for whoever wants to know more.
        setToolTip(failure ? m_failure + u'\n' + m_item.path + u'\n' + failure->message()
                           : m_item.path);
    }
    update();
}

void FileRowView::setNow(Timestamp now)
{
    m_now = now;
    QString text = remainingText(m_item, now, paused());
    if (text != m_remaining) {
        m_remaining = std::move(text);
        // Only that line: the clock does this for every row in sight each second. A failure
        // shown there stays until the item changes.
        if (m_failure.isEmpty()) {
            update(remainingLineRect());
        }
    }
}

bool FileRowView::paused() const
{
    return m_store.settings().pauseAllCountdowns;
}

qint64 FileRowView::minutesLeft(const EphemoraItem& item, Timestamp now)
{
    const qint64 seconds =
        std::chrono::duration_cast<std::chrono::seconds>(item.expiresAt - now).count();
    return (std::max<qint64>(seconds, 0) + 59) / 60;
}

QString FileRowView::failureText(const FsResult& failure)
{
    const QString reason = failureReason(failure);
    return reason.isEmpty()
               ? reason
               : tr("Not removed: %1", "why an item's file is still there").arg(reason);
}

QString FileRowView::failureReason(const FsResult& failure)
{
    QString reason;
    switch (failure.error) {
    case 0:
        return {};
    case EACCES:
    case EPERM:
        reason = tr("no permission");
        break;
    case EROFS:
        reason = tr("read-only disk");
        break;
    case ELOOP:
        reason = tr("a link on its path");
        break;
    case ENAMETOOLONG:
        reason = tr("name too long");
        break;
    case ENOSPC:
    case EDQUOT:
        reason = tr("disk full");
        break;
    case EBUSY:
        reason = tr("a disk mounted inside");
        break;
    case EAGAIN:
        reason = tr("changed meanwhile");
        break;
    case EOPNOTSUPP:
        reason = tr("a special file inside");
        break;
    default:
        reason = FsResult::failure(failure.error).message();
        break;
    }
    return reason;
}

QString FileRowView::remainingText(const EphemoraItem& item, Timestamp now, bool paused)
{
    if (item.locked) {
        return tr("locked");
    }
    const QString left = DurationFormatter::compact(std::max<qint64>(minutesLeft(item, now), 1));
    // Short: the line is narrow, and "paused" says the time stands still.
    if (paused) {
        return item.isExpired(now)
                   ? tr("paused · due")
                   : tr("paused · %1", "a row's time left while countdowns are paused").arg(left);
    }
    return tr("%1 left", "the time left, such as 2h 5min").arg(left);
}

void FileRowView::updateButtons()
{
    m_buttons[TimerButton]->setToolTip(tr("Change timer"));
    m_buttons[LockButton]->setSymbol(m_item.locked ? Symbol::LockFill : Symbol::LockOpen);
    m_buttons[LockButton]->setToolTip(m_item.locked ? tr("Unlock") : tr("Lock"));
    m_buttons[RemoveButton]->setToolTip(tr("Remove from list"));
    m_buttons[DeleteButton]->setToolTip(tr("Delete now"));
    // Icons only: a screen reader says what each does, and to which item.
    for (RowIconButton* button : m_buttons) {
        button->setAccessibleName(button->toolTip());
        button->setAccessibleDescription(m_item.displayName);
    }
}

void FileRowView::setCurrent(bool current, bool showFocus)
{
    if (current == m_current && showFocus == m_showFocus) {
        return;
    }
    m_current = current;
    m_showFocus = showFocus;
    for (RowIconButton* button : m_buttons) {
        button->setFocusPolicy(current ? Qt::TabFocus : Qt::NoFocus);
    }
    update();
}

void FileRowView::setMarked(bool marked)
{
    if (marked != m_marked) {
        m_marked = marked;
        update();
    }
}

QString FileRowView::statusText() const
{
    return m_failure.isEmpty() ? m_remaining : m_failure;
}

QMenu* FileRowView::createContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const EphemoraItem item = m_item;
    EphemoraStore* store = &m_store;
    const bool folder = item.isDirectory();
    menu->addAction(folder ? tr("Open folder") : tr("Open file"),
                    [store, item] { store->open(item); });
    menu->addAction(tr("Show in File Manager"), [store, item] { store->reveal(item); });
    menu->addSeparator();
    menu->addAction(folder ? tr("Copy folder path") : tr("Copy file path"),
                    [store, item] { store->copyFilePath(item); });
    if (!folder) {
        menu->addAction(tr("Copy containing folder path"),
                        [store, item] { store->copyFolderPath(item); });
    }
    // The buttons' actions, for the keyboard.
    menu->addSeparator();
    QPointer<FileRowView> self(this);
    menu->addAction(tr("Change timer…"), this, [self] {
        if (self) {
            self->showTimeEditor();
        }
    });
    menu->addAction(item.locked ? tr("Unlock") : tr("Lock"),
                    [store, item] { store->toggleLock(item); });
    menu->addAction(tr("Remove from list"), [store, item] { store->removeFromList(item); });
    menu->addAction(tr("Delete now"), [store, item] { store->deleteNow(item); });
    return menu;
}

ItemTimeView* FileRowView::showTimeEditor()
{
    auto* sheet = new ItemTimeView(m_item, m_store, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

QRect FileRowView::textRect() const
{
    const int left = margin + FileIconProvider::iconSize + spacing;
    const int buttons = 4 * RowIconButton::side + 3 * spacing;
    const int right = width() - margin - buttons - spacing - minimumGap - spacing;
    return {left, margin, std::max(0, right - left), height() - 2 * margin};
}

FileRowView::TextLines FileRowView::textLines() const
{
    const QRect text = textRect();
    const int nameHeight = QFontMetrics(nameFont()).height();
    const int remainingHeight = QFontMetrics(remainingFont()).height();
    const int top = text.top() + (text.height() - (nameHeight + 3 + remainingHeight)) / 2;
    return {QRect(text.left(), top, text.width(), nameHeight),
            QRect(text.left(), top + nameHeight + 3, text.width(), remainingHeight)};
}

QRect FileRowView::remainingLineRect() const
{
    // A little room around the line for glyphs that reach past the font's height.
    return textLines().remaining.adjusted(-2, -2, 2, 2) & textRect().adjusted(-2, -2, 2, 2);
}

void FileRowView::resizeEvent(QResizeEvent*)
{
    int x = width() - margin - RowIconButton::side;
    const int y = (height() - RowIconButton::side) / 2;
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
        (*it)->move(x, y);
        x -= RowIconButton::side + spacing;
    }
}

void FileRowView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        updateButtons();
        m_remaining = remainingText(m_item, m_now, paused());
        const std::optional<FsResult> failure = m_store.disposalFailure(m_item.id);
        m_failure = failure ? failureText(*failure) : QString();
        m_failureLine =
            failure && failure->error ? u"\u26A0 "_s + failureReason(*failure) : QString();
    }
    QWidget::changeEvent(event);
}

void FileRowView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QRect dirty = event->rect();

    constexpr qreal radius = 16;
    QLinearGradient sheen(rect().topLeft(), rect().bottomRight());
    sheen.setColorAt(0, UiStyle::withAlpha(Qt::white, 0.10));
    sheen.setColorAt(1, UiStyle::withAlpha(UiStyle::accent(pal), 0.035));
    // Away from the rounded corners and the border the shape covers every pixel, so a plain
    // fill gives the same result for a fraction of the cost (the clock's redraws land there).
    const QRect inner = rect().adjusted(int(radius), 1, -int(radius), -1);
    if (inner.contains(dirty)) {
        painter.fillRect(dirty, UiStyle::material(pal));
        painter.fillRect(dirty, sheen);
    } else {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.fillPath(shape, UiStyle::material(pal));
        painter.fillPath(shape, sheen);
        painter.strokePath(shape, QPen(UiStyle::isDark(pal) ? UiStyle::withAlpha(Qt::white, 0.07)
                                                            : UiStyle::withAlpha(Qt::black, 0.05),
                                       1));
    }

    if (m_marked) {
        // Just added: a tint of the accent colour that the list takes away again.
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.fillPath(shape, UiStyle::withAlpha(UiStyle::accent(pal), 0.16));
    }
    if (showsFocus()) {
        UiStyle::drawFocusRing(painter, rect(), radius, pal);
    }

    const QRect iconRect(margin, (height() - FileIconProvider::iconSize) / 2,
                         FileIconProvider::iconSize, FileIconProvider::iconSize);
    if (dirty.intersects(iconRect)) {
        painter.drawPixmap(iconRect, FileIconProvider::shared().icon(m_item.path));
    }

    const TextLines lines = textLines();
    if (dirty.intersects(lines.name.adjusted(-2, -2, 2, 2))) {
        const QFont name = nameFont();
        painter.setFont(name);
        painter.setPen(UiStyle::primaryText(pal));
        painter.drawText(lines.name, Qt::AlignLeading | Qt::AlignVCenter,
                         QFontMetrics(name).elidedText(m_item.displayName, Qt::ElideMiddle,
                                                       lines.name.width() - 4));
    }
    if (dirty.intersects(lines.remaining.adjusted(-2, -2, 2, 2))) {
        const QFont remaining = remainingFont();
        painter.setFont(remaining);
        const bool failed = !m_failure.isEmpty();
        // The line is narrow: the reason after a warning sign; the tool tip and the screen
        // reader say it whole.
        painter.setPen(failed          ? UiStyle::red(pal)
                       : m_item.locked ? UiStyle::orange(pal)
                                       : UiStyle::secondaryText(pal));
        painter.drawText(lines.remaining, Qt::AlignLeading | Qt::AlignVCenter,
                         QFontMetrics(remaining).elidedText(failed ? m_failureLine : m_remaining,
                                                            Qt::ElideRight,
                                                            lines.remaining.width()));
    }
}

void FileRowView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void FileRowView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && textRect().contains(event->position().toPoint())) {
        m_store.open(m_item);
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}
