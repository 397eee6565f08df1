// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/ItemTimeView.h"

#include "core/engine/EphemoraStore.h"
#include "core/text/DurationFormatter.h"
#include "core/text/Localized.h"
#include "ui/style/UiStyle.h"
#include "ui/widgets/DurationEditor.h"
#include "ui/widgets/ElidedLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

ItemTimeView::ItemTimeView(const EphemoraItem& item, EphemoraStore& store, QWidget* parent)
    : QDialog(parent)
    , m_item(item)
    , m_store(store)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("File timer"));
    setFixedWidth(460);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(18);
    stack->setSizeConstraint(QLayout::SetFixedSize);

    auto* title = new QLabel(tr("File timer"), this);
    title->setFont(UiStyle::title2Font());
    stack->addWidget(title);

    auto* name = new ElidedLabel(this);
    name->setText(item.displayName);
    name->setForegroundRole(QPalette::PlaceholderText);
    name->setFixedWidth(460 - 48);
    stack->addWidget(name);

    auto* group = new QVBoxLayout;
    group->setSpacing(8);
    m_compact = new QLabel(this);
    m_compact->setFont(UiStyle::headlineFont());
    group->addWidget(m_compact);
    m_editor = new DurationEditor(minMinutes, maxMinutes, this);
    connect(m_editor, &DurationEditor::totalMinutesEdited, this, &ItemTimeView::setMinutes);
    group->addWidget(m_editor);
    stack->addLayout(group);

    auto* presetRow = new QHBoxLayout;
    const std::array<QString, 4> labels{u"10m"_s, u"2h"_s, u"1d"_s, u"7d"_s};
    for (size_t i = 0; i < presets.size(); ++i) {
        auto* button = new QPushButton(labels[i], this);
        button->setAutoDefault(false);
        const qint64 value = presets[i];
        connect(button, &QPushButton::clicked, this, [this, value] { setMinutes(value); });
        presetRow->addWidget(button);
        m_presetButtons.append(button);
    }
    presetRow->addStretch(1);
    stack->addLayout(presetRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_save = new QPushButton(tr("Save"), this);
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_save);
    stack->addLayout(buttons);

    // The dialog is built when it is about to be shown, so this is the moment it opens.
    setMinutes(initialMinutes(item, store.now()));
}

qint64 ItemTimeView::initialMinutes(const EphemoraItem& item, Timestamp now)
{
    using namespace std::chrono;
    const qint64 seconds = duration_cast<std::chrono::seconds>(item.expiresAt - now).count();
    return std::max<qint64>(seconds / 60, minMinutes);
}

void ItemTimeView::setMinutes(qint64 minutes)
{
    m_minutes = minutes;
    m_compact->setText(DurationFormatter::compact(minutes));
    m_editor->setTotalMinutes(minutes);
}

QString ItemTimeView::compactText() const
{
    return m_compact->text();
}

void ItemTimeView::accept()
{
    m_store.updateExpiration(m_item, m_minutes);
    QDialog::accept();
}
