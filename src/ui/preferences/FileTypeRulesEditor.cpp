// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/preferences/FileTypeRulesEditor.h"

#include "core/engine/EphemoraStore.h"
#include "core/storage/SettingsStore.h"
#include "core/text/Localized.h"
#include "ui/preferences/FileTypeRuleRow.h"
#include "ui/style/Symbols.h"
#include "ui/style/UiStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

} // namespace

FileTypeRulesEditor::FileTypeRulesEditor(EphemoraStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(6, 6, 6, 6);
    m_description = new QLabel(this);
    m_description->setWordWrap(true);
    m_description->setForegroundRole(QPalette::PlaceholderText);
    m_description->setContentsMargins(4, 0, 4, 0);
    stack->addWidget(m_description);
    m_section = new FormSection(this);
    m_add = m_section->addButtonRow();
    connect(m_add, &QPushButton::clicked, this,
            [this] { m_store.settingsStore().addFileTypeRule(); });
    m_rows = std::make_unique<RuleRowList<FileTypeRuleRow, EphemoraFileTypeRule>>(*m_section, 1);
    stack->addWidget(m_section);
    stack->addStretch(1);
    refresh();
}

FileTypeRulesEditor::~FileTypeRulesEditor() = default;

const QList<FileTypeRuleRow*>& FileTypeRulesEditor::rows() const
{
    return m_rows->rows();
}

void FileTypeRulesEditor::refresh()
{
    m_description->setText(
        tr("Files with one of these extensions get its lifespan instead of the default expiry."));
    m_section->setTitle(Localized::fileTypeRules());
    m_add->setText(tr("Add rule"));
    m_add->setIcon(Symbols::tintedIcon(Symbol::Plus, UiStyle::accent(palette()), 14));
    m_rows->sync(m_store.settingsStore().settings().fileTypeRules,
                 [this](const EphemoraFileTypeRule& rule) {
                     return new FileTypeRuleRow(m_store, rule, m_section);
                 });
}
