// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/preferences/PreferencesView.h"

#include "core/engine/EphemoraStore.h"
#include "core/storage/SettingsStore.h"
#include "core/text/Localized.h"
#include "ui/preferences/AutoCleanFoldersEditor.h"
#include "ui/preferences/FileTypeRulesEditor.h"
#include "ui/preferences/GeneralPreferencesPage.h"
#include "ui/style/Symbols.h"
#include "ui/style/UiStyle.h"
#include "ui/widgets/FormSection.h"

#include <QEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

} // namespace

PreferencesView::PreferencesView(EphemoraStore& store, PreferencesServices services,
                                 QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_theme(store.settingsStore().settings().theme)
{
    setFixedSize(contentSize);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(14, 14, 14, 14);
    m_tabs = new QTabWidget(this);
    m_tabs->setDocumentMode(true);
    m_general = new GeneralPreferencesPage(store, services);
    m_fileRules = new FileTypeRulesEditor(store);
    m_folders = new AutoCleanFoldersEditor(store);
    m_tabs->addTab(makeScrollingPage(m_general, m_tabs), QString());
    m_tabs->addTab(makeScrollingPage(m_fileRules, m_tabs), QString());
    m_tabs->addTab(makeScrollingPage(m_folders, m_tabs), QString());
    stack->addWidget(m_tabs);

    connect(&store, &EphemoraStore::settingsChanged, this, &PreferencesView::onSettingsChanged);
    refreshTabs();
}

void PreferencesView::refresh()
{
    m_general->refresh();
    m_fileRules->refresh();
    m_folders->refresh();
    refreshTabs();
}

void PreferencesView::refreshTabs()
{
    const QColor tint = UiStyle::primaryText(palette());
    m_tabs->setTabText(0, tr("General"));
    m_tabs->setTabIcon(0, Symbols::tintedIcon(Symbol::Gearshape, tint, 16));
    m_tabs->setTabText(1, Localized::fileTypeRules());
    m_tabs->setTabIcon(1, Symbols::tintedIcon(Symbol::DocBadgeGearshape, tint, 16));
    m_tabs->setTabText(2, tr("Folders"));
    m_tabs->setTabIcon(2, Symbols::tintedIcon(Symbol::FolderBadgeGearshape, tint, 16));
}

void PreferencesView::onSettingsChanged()
{
    const EphemoraTheme theme = m_store.settingsStore().settings().theme;
    if (theme != m_theme) {
        m_theme = theme;
        if (isVisible()) {
            m_store.settingsStore().applyCurrentTheme();
        }
    }
    refresh();
}

void PreferencesView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_store.settingsStore().applyCurrentTheme();
    refresh();
}

void PreferencesView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LanguageChange) {
        refresh();
    }
    QWidget::changeEvent(event);
}
