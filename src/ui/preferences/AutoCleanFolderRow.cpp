// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/preferences/AutoCleanFolderRow.h"

#include "core/engine/EphemoraStore.h"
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
#include <QPushButton>
#include <QVBoxLayout>

AutoCleanFolderRow::AutoCleanFolderRow(EphemoraStore& store,
                                       const EphemoraAutoCleanFolderRule& rule, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_fallback(rule)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 4, 0, 4);
    stack->setSpacing(8);

    m_enabled = boundToggle(&EphemoraAutoCleanFolderRule::enabled);
    m_enabled->label()->setFont(UiStyle::headlineFont());
    stack->addWidget(m_enabled);
    m_includeExisting = boundToggle(&EphemoraAutoCleanFolderRule::includeExistingFiles);
    stack->addWidget(m_includeExisting);
    m_applyRules = boundToggle(&EphemoraAutoCleanFolderRule::applyFileTypeRules);
    stack->addWidget(m_applyRules);

    auto* group = new QVBoxLayout;
    group->setSpacing(8);
    m_lifespanLabel = new QLabel(this);
    m_lifespanLabel->setFont(UiStyle::captionFont());
    m_lifespanLabel->setForegroundRole(QPalette::PlaceholderText);
    group->addWidget(m_lifespanLabel);
    m_lifespan = new DurationEditor(Lifespans::minMinutes, Lifespans::maxMinutes, this);
    connect(m_lifespan, &DurationEditor::totalMinutesEdited, this, [this](qint64 minutes) {
        RuleBindings::writeFolderRule(m_store, ruleId(), [minutes](EphemoraAutoCleanFolderRule& r) {
            r.lifespanMinutes = minutes;
        });
    });
    group->addWidget(m_lifespan);
    stack->addLayout(group);

    m_remove = makeDestructiveButton(this);
    connect(m_remove, &QPushButton::clicked, this,
            [this] { m_store.settingsStore().removeAutoCleanFolder(ruleId()); });
    stack->addWidget(m_remove, 0, Qt::AlignLeading);

    refresh();
}

ToggleRow* AutoCleanFolderRow::boundToggle(Flag field)
{
    auto* row = new ToggleRow(this);
    connect(row->toggle(), &QAbstractButton::clicked, this, [this, field](bool on) {
        RuleBindings::writeFolderRule(
            m_store, ruleId(), [field, on](EphemoraAutoCleanFolderRule& r) { r.*field = on; });
    });
    return row;
}

EphemoraAutoCleanFolderRule AutoCleanFolderRow::current() const
{
    return RuleBindings::find(m_store.settingsStore().settings().autoCleanFolders, ruleId())
        .value_or(m_fallback);
}

QString AutoCleanFolderRow::title(const EphemoraAutoCleanFolderRule& rule)
{
    return rule.folderPath.isEmpty() ? tr("Folder not set") : rule.folderPath;
}

QString AutoCleanFolderRow::lifespanText(const EphemoraAutoCleanFolderRule& rule,
                                         qint64 defaultExpirationMinutes)
{
    if (rule.applyFileTypeRules) {
        return tr("New files here: their file type rule, else %1 (the default expiry)")
            .arg(DurationFormatter::compact(defaultExpirationMinutes));
    }
    return tr("New files here: %1").arg(DurationFormatter::compact(rule.lifespanMinutes));
}

QString AutoCleanFolderRow::lifespanText() const
{
    return m_lifespanLabel->text();
}

void AutoCleanFolderRow::refresh()
{
    const EphemoraAutoCleanFolderRule rule = current();
    m_enabled->setText(title(rule));
    m_enabled->toggle()->setChecked(rule.enabled);
    m_includeExisting->setText(tr("Include existing files"));
    m_includeExisting->toggle()->setChecked(rule.includeExistingFiles);
    m_applyRules->setText(tr("Apply file type rules"));
    m_applyRules->toggle()->setChecked(rule.applyFileTypeRules);
    m_lifespanLabel->setText(lifespanText(rule, m_store.settings().defaultExpirationMinutes));
    // The folder's own lifespan is not used while the type rules decide.
    m_lifespan->setHidden(rule.applyFileTypeRules);
    m_lifespan->retranslate();
    m_lifespan->setTotalMinutes(rule.lifespanMinutes);
    m_remove->setText(tr("Remove folder"));
}
