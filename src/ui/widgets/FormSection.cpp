// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/FormSection.h"

#include "ui/style/UiStyle.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/ToggleSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

class FormSection::Panel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = palette();
        const bool dark = UiStyle::isDark(pal);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(shape, dark ? UiStyle::withAlpha(Qt::white, 0.05)
                                     : UiStyle::withAlpha(Qt::white, 0.85));
        painter.strokePath(shape, QPen(dark ? UiStyle::withAlpha(Qt::white, 0.08)
                                            : UiStyle::withAlpha(Qt::black, 0.08),
                                       1));
        // A line between each pair of rows.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(dark ? UiStyle::withAlpha(Qt::white, 0.08)
                            : UiStyle::withAlpha(Qt::black, 0.08));
        const QObjectList& kids = children();
        bool first = true;
        for (QObject* child : kids) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget == nullptr || widget->isHidden()) {
                continue;
            }
            if (!first) {
                const int y = widget->geometry().top() - 1;
                painter.drawLine(12, y, width() - 12, y);
            }
            first = false;
        }
    }
};

FormSection::FormSection(QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
    , m_panel(new Panel(this))
    , m_rows(new QVBoxLayout(m_panel))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    m_title->setFont(UiStyle::font(13, QFont::Bold));
    m_title->setContentsMargins(4, 0, 0, 0);
    stack->addWidget(m_title);
    stack->addWidget(m_panel);
    m_rows->setContentsMargins(12, 2, 12, 2);
    m_rows->setSpacing(2);
}

void FormSection::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString FormSection::title() const
{
    return m_title->text();
}

void FormSection::addRow(QWidget* row)
{
    insertRow(m_rows->count(), row);
}

QPushButton* FormSection::addButtonRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(row);
    button->setAutoDefault(false);
    layout->addWidget(button, 0, Qt::AlignLeading);
    addRow(row);
    return button;
}

void FormSection::insertRow(int index, QWidget* row)
{
    row->setParent(m_panel);
    row->setContentsMargins(0, 8, 0, 8);
    m_rows->insertWidget(index, row);
    row->show();
    m_panel->update();
}

void FormSection::removeRow(QWidget* row)
{
    m_rows->removeWidget(row);
    m_panel->update();
}

int FormSection::rowCount() const
{
    return m_rows->count();
}

int FormSection::indexOfRow(QWidget* row) const
{
    return m_rows->indexOf(row);
}

ToggleRow::ToggleRow(QWidget* parent)
    : QWidget(parent)
    , m_label(new ElidedLabel(this))
    , m_toggle(new ToggleSwitch(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_label, 1);
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
}

void ToggleRow::setText(const QString& text)
{
    m_label->setText(text);
    m_toggle->setAccessibleName(text);
}

void ToggleRow::mouseReleaseEvent(QMouseEvent* event)
{
    // A click on the label flips the switch, as it would on a checkbox's text.
    if (event->button() == Qt::LeftButton &&
        m_label->geometry().contains(event->position().toPoint())) {
        m_toggle->click();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

QWidget* makeScrollingPage(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}
