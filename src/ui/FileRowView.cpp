#include "FileRowView.h"

#include "DurationFormatter.h"
#include "EphemoraStore.h"
#include "FileIconProvider.h"
#include "ItemTimeView.h"
#include "Localized.h"
#include "RowIconButton.h"
#include "UiStyle.h"

#include <QContextMenuEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int margin = 12;
constexpr int spacing = 10;
constexpr int minimumGap = 6;

QString pick(const char16_t* english, const char16_t* italian)
{
    return Localized::isItalian() ? QString::fromUtf16(italian) : QString::fromUtf16(english);
}

QFont nameFont()
{
    return UiStyle::font(13, QFont::DemiBold);
}
QFont remainingFont()
{
    return UiStyle::font(12);
}

} // namespace

FileRowView::FileRowView(EphemoraStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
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
    if (item == m_item && now == m_now) {
        return;
    }
    const bool sameItem = item == m_item;
    m_item = item;
    m_now = now;
    m_remaining = remainingText(m_item, m_now);
    if (!sameItem) {
        updateButtons();
        setToolTip(m_item.path);
    }
    update();
}

void FileRowView::setNow(Timestamp now)
{
    m_now = now;
    QString text = remainingText(m_item, now);
    if (text != m_remaining) {
        m_remaining = std::move(text);
        update(textRect());
    }
}

qint64 FileRowView::minutesLeft(const EphemoraItem& item, Timestamp now)
{
    const qint64 seconds =
        std::chrono::duration_cast<std::chrono::seconds>(item.expiresAt - now).count();
    return (std::max<qint64>(seconds, 0) + 59) / 60;
}

QString FileRowView::remainingText(const EphemoraItem& item, Timestamp now)
{
    if (item.locked) {
        return pick(u"locked", u"bloccato");
    }
    return DurationFormatter::compact(std::max<qint64>(minutesLeft(item, now), 1)) +
           pick(u" left", u" rimanenti");
}

void FileRowView::updateButtons()
{
    m_buttons[TimerButton]->setToolTip(pick(u"Change timer", u"Cambia scadenza"));
    m_buttons[LockButton]->setSymbol(m_item.locked ? Symbol::LockFill : Symbol::LockOpen);
    m_buttons[LockButton]->setToolTip(m_item.locked ? pick(u"Unlock", u"Sblocca")
                                                    : pick(u"Lock", u"Blocca"));
    m_buttons[RemoveButton]->setToolTip(pick(u"Remove from list", u"Rimuovi dalla lista"));
    m_buttons[DeleteButton]->setToolTip(pick(u"Delete now", u"Elimina ora"));
}

QMenu* FileRowView::createContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const EphemoraItem item = m_item;
    EphemoraStore* store = &m_store;
    const bool folder = item.isDirectory();
    menu->addAction(folder ? pick(u"Open folder", u"Apri cartella")
                           : pick(u"Open file", u"Apri file"),
                    [store, item] { store->open(item); });
    menu->addAction(pick(u"Reveal in Finder", u"Mostra nel Finder"),
                    [store, item] { store->reveal(item); });
    menu->addSeparator();
    menu->addAction(folder ? pick(u"Copy folder path", u"Copia percorso cartella")
                           : pick(u"Copy file path", u"Copia percorso file"),
                    [store, item] { store->copyFilePath(item); });
    if (!folder) {
        menu->addAction(pick(u"Copy containing folder path", u"Copia cartella del file"),
                        [store, item] { store->copyFolderPath(item); });
    }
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
        m_remaining = remainingText(m_item, m_now);
    }
    QWidget::changeEvent(event);
}

void FileRowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();

    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.fillPath(shape, UiStyle::material(pal));
    QLinearGradient sheen(rect().topLeft(), rect().bottomRight());
    sheen.setColorAt(0, UiStyle::withAlpha(Qt::white, 0.10));
    sheen.setColorAt(1, UiStyle::withAlpha(UiStyle::accent(pal), 0.035));
    painter.fillPath(shape, sheen);
    painter.strokePath(shape, QPen(UiStyle::isDark(pal) ? UiStyle::withAlpha(Qt::white, 0.07)
                                                        : UiStyle::withAlpha(Qt::black, 0.05),
                                   1));

    const QPixmap icon = FileIconProvider::shared().icon(m_item.path);
    painter.drawPixmap(QRect(margin, (height() - FileIconProvider::iconSize) / 2,
                             FileIconProvider::iconSize, FileIconProvider::iconSize),
                       icon);

    const QRect text = textRect();
    const QFont name = nameFont();
    const QFont remaining = remainingFont();
    const QFontMetrics nameMetrics(name);
    const QFontMetrics remainingMetrics(remaining);
    const int blockHeight = nameMetrics.height() + 3 + remainingMetrics.height();
    const int top = text.top() + (text.height() - blockHeight) / 2;

    painter.setFont(name);
    painter.setPen(UiStyle::primaryText(pal));
    painter.drawText(QRect(text.left(), top, text.width(), nameMetrics.height()),
                     Qt::AlignLeading | Qt::AlignVCenter,
                     nameMetrics.elidedText(m_item.displayName, Qt::ElideMiddle, text.width() - 4));

    painter.setFont(remaining);
    painter.setPen(m_item.locked ? UiStyle::orange(pal) : UiStyle::secondaryText(pal));
    painter.drawText(
        QRect(text.left(), top + nameMetrics.height() + 3, text.width(), remainingMetrics.height()),
        Qt::AlignLeading | Qt::AlignVCenter,
        remainingMetrics.elidedText(m_remaining, Qt::ElideRight, text.width()));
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
