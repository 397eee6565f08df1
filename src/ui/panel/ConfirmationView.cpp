// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/ConfirmationView.h"

#include "ui/style/UiStyle.h"
#include "ui/widgets/DestructiveButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int dialogWidth = 400;
}

ConfirmationView::ConfirmationView(const QString& title, const QString& text, const QString& action,
                                   QWidget* parent)
    : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(title);
    setFixedWidth(dialogWidth);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(14);
    stack->setSizeConstraint(QLayout::SetFixedSize);

    m_title = new QLabel(title, this);
    m_title->setFont(UiStyle::title2Font());
    m_title->setWordWrap(true);
    m_title->setFixedWidth(dialogWidth - 48);
    stack->addWidget(m_title);

    m_text = new QLabel(text, this);
    m_text->setWordWrap(true);
    m_text->setFixedWidth(dialogWidth - 48);
    stack->addWidget(m_text);
    stack->addSpacing(4);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_confirm = makeDestructiveButton(this);
    m_confirm->setText(action);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_confirm);
    stack->addLayout(buttons);
    m_cancel->setFocus();
}

ConfirmationView* ConfirmationView::ask(QWidget* parent, const QString& title, const QString& text,
                                        const QString& action, std::function<void()> confirmed)
{
    auto* dialog = new ConfirmationView(title, text, action, parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, dialog, std::move(confirmed));
    dialog->open();
    return dialog;
}

QString ConfirmationView::title() const
{
    return m_title->text();
}

QString ConfirmationView::text() const
{
    return m_text->text();
}
