// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/UndoBar.h"

#include "core/engine/EphemoraStore.h"
#include "ui/panel/FileRowView.h"
#include "ui/panel/PanelTextButton.h"
#include "ui/style/UiStyle.h"
#include "ui/widgets/ElidedLabel.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <cerrno>
#include <limits>

UndoBar::UndoBar(EphemoraStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    setFixedHeight(44);
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 8, 0);
    row->setSpacing(10);
    // A long name is cut in its middle: the Undo button always keeps its room.
    m_label = new ElidedLabel(this);
    m_label->setFont(UiStyle::font(12, QFont::DemiBold));
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    m_undo = new PanelTextButton(false, this);
    connect(m_undo, &QAbstractButton::clicked, this, &UndoBar::undo);
    row->addWidget(m_undo, 0, Qt::AlignVCenter);
    m_undo->installEventFilter(this);

    m_timer.setSingleShot(true);
    m_timer.setInterval(offerTime);
    connect(&m_timer, &QTimer::timeout, this, &UndoBar::onTimeout);
    // An undo runs later when a file has to come back; it may fail then.
    connect(&store, &EphemoraStore::undoFailed, this,
            [this](const UndoAction& action, const FsResult& why) {
                if (window()->isVisible()) {
                    showText(failureText(action, why), action.item.displayName, false);
                }
            });
    m_undo->setText(tr("Undo"));
    hide();
}

QString UndoBar::offerText(const QList<UndoAction>& actions)
{
    if (actions.isEmpty()) {
        return {};
    }
    const UndoAction::Kind kind = actions.first().kind;
    const bool alike = std::all_of(actions.cbegin(), actions.cend(),
                                   [kind](const UndoAction& each) { return each.kind == kind; });
    if (actions.size() == 1) {
        const QString& name = actions.first().item.displayName;
        switch (kind) {
        case UndoAction::Kind::Removal:
            return tr("“%1” removed from the list").arg(name);
        case UndoAction::Kind::DeletionToRecovery:
            return tr("“%1” moved to Recovery").arg(name);
        case UndoAction::Kind::DeletionToTrash:
            return tr("“%1” moved to the Trash").arg(name);
        }
    }
    const int count = int(std::min<qsizetype>(actions.size(), std::numeric_limits<int>::max()));
    if (!alike) {
        return tr("%n items removed", "some from the list, some deleted", count);
    }
    switch (kind) {
    case UndoAction::Kind::Removal:
        return tr("%n items removed from the list", nullptr, count);
    case UndoAction::Kind::DeletionToRecovery:
        return tr("%n items moved to Recovery", nullptr, count);
    case UndoAction::Kind::DeletionToTrash:
        return tr("%n items moved to the Trash", nullptr, count);
    }
    return {};
}

QString UndoBar::failureText(const UndoAction& action, const FsResult& why)
{
    const QString reason =
        why.error == ENOENT ? tr("it is no longer there") : FileRowView::failureReason(why);
    return tr("Could not bring back “%1”: %2").arg(action.item.displayName, reason);
}

void UndoBar::offer(const UndoAction& action)
{
    m_actions.append(action);
    showText(offerText(m_actions), m_actions.size() == 1 ? action.item.displayName : QString(),
             true);
}

void UndoBar::showText(const QString& text, const QString& name, bool offering)
{
    if (!offering) {
        m_actions.clear();
    }
    m_text = text;
    m_name = name;
    m_label->setToolTip(text);
    m_undo->setVisible(offering);
    fitText();
    show();
    m_timer.start();
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

QString UndoBar::text() const
{
    return isHidden() ? QString() : m_text;
}

void UndoBar::fitText()
{
    const QMargins margins = layout()->contentsMargins();
    const int buttonRoom =
        m_undo->isVisibleTo(this) ? m_undo->sizeHint().width() + layout()->spacing() : 0;
    const int room = width() - margins.left() - margins.right() - buttonRoom;
    const QFontMetrics metrics(m_label->font());
    const qsizetype at = m_name.isEmpty() ? -1 : m_text.indexOf(m_name);
    if (at < 0 || metrics.horizontalAdvance(m_text) <= room) {
        m_label->setText(m_text);
        return;
    }
    const QString before = m_text.left(at);
    const QString after = m_text.mid(at + m_name.size());
    const int nameRoom =
        std::max(0, room - metrics.horizontalAdvance(before) - metrics.horizontalAdvance(after));
    m_label->setText(before + metrics.elidedText(m_name, Qt::ElideMiddle, nameRoom) + after);
}

void UndoBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitText();
}

void UndoBar::undo()
{
    const QList<UndoAction> actions = std::exchange(m_actions, {});
    dismiss();
    // Latest first: each goes back to the row it had before the ones after it went.
    for (auto it = actions.crbegin(); it != actions.crend(); ++it) {
        m_store.undo(*it);
    }
}

bool UndoBar::isHeld() const
{
    return m_hovered || m_undo->hasFocus();
}

void UndoBar::onTimeout()
{
    // Taken up again when the pointer or the focus leaves.
    if (!isHeld()) {
        dismiss();
    }
}

void UndoBar::letGo()
{
    if (!isHidden() && !isHeld() && !m_timer.isActive()) {
        m_timer.start();
    }
}

void UndoBar::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    QWidget::enterEvent(event);
}

void UndoBar::leaveEvent(QEvent* event)
{
    m_hovered = false;
    letGo();
    QWidget::leaveEvent(event);
}

bool UndoBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_undo && event->type() == QEvent::FocusOut) {
        // After the focus has gone, so that hasFocus() says so.
        QMetaObject::invokeMethod(this, &UndoBar::letGo, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void UndoBar::dismiss()
{
    m_hovered = false;
    m_actions.clear();
    m_timer.stop();
    hide();
}

void UndoBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_undo->setText(tr("Undo"));
        if (isOffering()) {
            m_text = offerText(m_actions);
            m_label->setToolTip(m_text);
            fitText();
        }
    }
    QWidget::changeEvent(event);
}

void UndoBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    // Stands out from the rows: a touch more opaque, with the accent's tint.
    painter.fillPath(shape, UiStyle::material(pal));
    painter.fillPath(shape, UiStyle::withAlpha(UiStyle::material(pal), 1.0));
    painter.fillPath(shape, UiStyle::withAlpha(UiStyle::accent(pal), 0.1));
    painter.strokePath(shape, QPen(UiStyle::withAlpha(UiStyle::accent(pal), 0.35), 1));
}
