// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/preferences/AutoCleanFoldersEditor.h"

#include "core/engine/EphemoraStore.h"
#include "core/storage/SettingsStore.h"
#include "core/text/Localized.h"
#include "ui/preferences/AutoCleanFolderRow.h"
#include "ui/style/Symbols.h"
#include "ui/style/UiStyle.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

} // namespace

AutoCleanFoldersEditor::AutoCleanFoldersEditor(EphemoraStore& store, QWidget* parent)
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
    connect(m_add, &QPushButton::clicked, this, &AutoCleanFoldersEditor::showFolderPicker);
    m_rows = std::make_unique<RuleRowList<AutoCleanFolderRow, EphemoraAutoCleanFolderRule>>(
        *m_section, 1);
    stack->addWidget(m_section);
    m_refusal = new QLabel(this);
    m_refusal->setWordWrap(true);
    m_refusal->setForegroundRole(QPalette::PlaceholderText);
    m_refusal->hide();
    stack->addWidget(m_refusal);
    stack->addStretch(1);
    refresh();
}

AutoCleanFoldersEditor::~AutoCleanFoldersEditor() = default;

const QList<AutoCleanFolderRow*>& AutoCleanFoldersEditor::rows() const
{
    return m_rows->rows();
}

void AutoCleanFoldersEditor::refresh()
{
    m_description->setText(tr("New files in these folders are put on a countdown by themselves."));
    m_section->setTitle(Localized::autoCleanFolders());
    m_add->setText(tr("Add folder"));
    m_add->setIcon(Symbols::tintedIcon(Symbol::FolderBadgePlus, UiStyle::accent(palette()), 14));
    m_rows->sync(m_store.settingsStore().settings().autoCleanFolders,
                 [this](const EphemoraAutoCleanFolderRule& rule) {
                     return new AutoCleanFolderRow(m_store, rule, m_section);
                 });
}

void AutoCleanFoldersEditor::addChosenFolders(const QStringList& folders)
{
    if (folders.isEmpty()) {
        return;
    }
    // The store answers a refusal at once; the message stays until the next folder is chosen.
    bool refused = false;
    const QMetaObject::Connection answer = connect(
        &m_store.admission(), &ItemAdmission::ownDataRefused, this, [&refused] { refused = true; });
    m_store.admission().addAutoCleanFolder(folders.first());
    disconnect(answer);
    m_refusal->setText(Localized::ownDataRefused());
    m_refusal->setVisible(refused);
}

void AutoCleanFoldersEditor::showFolderPicker()
{
    if (m_showingFolderPicker) {
        return;
    }
    m_showingFolderPicker = true;
    auto* dialog = new QFileDialog(window(), Localized::autoCleanFolders(), QDir::homePath());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    connect(dialog, &QFileDialog::filesSelected, this, &AutoCleanFoldersEditor::addChosenFolders);
    connect(dialog, &QFileDialog::finished, this, [this] { m_showingFolderPicker = false; });
    dialog->open();
}
