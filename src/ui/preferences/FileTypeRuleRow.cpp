// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/preferences/FileTypeRuleRow.h"

#include "core/text/DurationFormatter.h"
#include "core/text/Localized.h"
#include "ui/preferences/RuleBindings.h"
#include "ui/style/UiStyle.h"
#include "ui/widgets/DestructiveButton.h"
#include "ui/widgets/DurationEditor.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/FormSection.h"
#include "ui/widgets/ToggleSwitch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

} // namespace

FileTypeRuleRow::FileTypeRuleRow(EphemoraStore& store, const EphemoraFileTypeRule& rule,
                                 QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_fallback(rule)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 4, 0, 4);
    stack->setSpacing(8);

    m_enabled = new ToggleRow(this);
    m_enabled->label()->setFont(UiStyle::headlineFont());
    connect(m_enabled->toggle(), &QAbstractButton::clicked, this, [this](bool on) {
        RuleBindings::writeFileRule(m_store, ruleId(),
                                    [on](EphemoraFileTypeRule& r) { r.enabled = on; });
    });
    stack->addWidget(m_enabled);

    m_extensions = new QLineEdit(this);
    connect(m_extensions, &QLineEdit::textEdited, this, [this](const QString& text) {
        RuleBindings::writeFileRule(m_store, ruleId(),
                                    [&text](EphemoraFileTypeRule& r) { r.extensionsCSV = text; });
    });
    stack->addWidget(m_extensions);

    auto* group = new QVBoxLayout;
    group->setSpacing(8);
    m_lifespanLabel = new QLabel(this);
    m_lifespanLabel->setFont(UiStyle::captionFont());
    m_lifespanLabel->setForegroundRole(QPalette::PlaceholderText);
    group->addWidget(m_lifespanLabel);
    m_lifespan = new DurationEditor(Lifespans::minMinutes, Lifespans::maxMinutes, this);
    connect(m_lifespan, &DurationEditor::totalMinutesEdited, this, [this](qint64 minutes) {
        RuleBindings::writeFileRule(
            m_store, ruleId(), [minutes](EphemoraFileTypeRule& r) { r.lifespanMinutes = minutes; });
    });
    group->addWidget(m_lifespan);
    stack->addLayout(group);

    m_remove = makeDestructiveButton(this);
    connect(m_remove, &QPushButton::clicked, this,
            [this] { m_store.settingsStore().removeFileTypeRule(ruleId()); });
    stack->addWidget(m_remove, 0, Qt::AlignLeading);

    refresh();
}

EphemoraFileTypeRule FileTypeRuleRow::current() const
{
    return RuleBindings::find(m_store.settingsStore().settings().fileTypeRules, ruleId())
        .value_or(m_fallback);
}

QString FileTypeRuleRow::title(const EphemoraFileTypeRule& rule)
{
    return rule.extensionsCSV.isEmpty() ? tr("New rule") : rule.extensionsCSV;
}

void FileTypeRuleRow::refresh()
{
    const EphemoraFileTypeRule rule = current();
    m_enabled->setText(title(rule));
    m_enabled->toggle()->setChecked(rule.enabled);
    // Only a different text is set, so the cursor stays where the user is typing.
    if (m_extensions->text() != rule.extensionsCSV) {
        m_extensions->setText(rule.extensionsCSV);
    }
    m_extensions->setPlaceholderText(tr("Extensions, e.g. .pdf,.png"));
    m_lifespanLabel->setText(DurationFormatter::compact(rule.lifespanMinutes));
    m_lifespan->retranslate();
    m_lifespan->setTotalMinutes(rule.lifespanMinutes);
    m_remove->setText(tr("Remove rule"));
}

QString FileTypeRuleRow::lifespanText() const
{
    return m_lifespanLabel->text();
}
