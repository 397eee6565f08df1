// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/preferences/GeneralPreferencesPage.h"

#include "core/desktop/FileManagerActionsService.h"
#include "core/desktop/StartAtLoginService.h"
#include "core/engine/EphemoraStore.h"
#include "core/storage/SettingsStore.h"
#include "core/text/DurationFormatter.h"
#include "core/text/Localized.h"
#include "ui/preferences/HotKeyHint.h"
#include "ui/preferences/RuleBindings.h"
#include "ui/style/UiStyle.h"
#include "ui/widgets/DurationEditor.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/FormSection.h"
#include "ui/widgets/StepperControl.h"
#include "ui/widgets/ToggleSwitch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

using Localized::pick;

// A caption line above a duration editor, 8 apart.
QWidget* durationGroup(QLabel*& label, DurationEditor* editor, QWidget* parent)
{
    auto* group = new QWidget(parent);
    auto* stack = new QVBoxLayout(group);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    label = new QLabel(group);
    stack->addWidget(label);
    editor->setParent(group);
    stack->addWidget(editor);
    return group;
}

ToggleRow* toggleRow(QWidget* parent, EphemoraStore& store, bool EphemoraSettings::*field)
{
    auto* row = new ToggleRow(parent);
    QObject::connect(row->toggle(), &QAbstractButton::clicked, row,
                     [&store, field](bool on) { RuleBindings::writeSetting(store, field, on); });
    return row;
}

// One line per file manager: what "Add to file manager" did there, in English and Italian.
std::pair<QString, QString> outcomeText(const QString& manager,
                                        FileManagerActionsService::Outcome outcome)
{
    using Outcome = FileManagerActionsService::Outcome;
    switch (outcome) {
    case Outcome::Written:
        return {manager + u": added."_s, manager + u": aggiunto."_s};
    case Outcome::AlreadyPresent:
        return {manager + u": already there."_s, manager + u": gi\u00e0 presente."_s};
    case Outcome::KeptUsersFile:
        return {manager + u": a file of yours has that name; it was left as it is."_s,
                manager +
                    u": un tuo file ha gi\u00e0 quel nome; \u00e8 stato lasciato com'\u00e8."_s};
    case Outcome::CannotMerge:
        return {manager + u": your custom actions file could not be read safely, so nothing "
                          u"was written."_s,
                manager + u": il file delle tue azioni personalizzate non si pu\u00f2 leggere in "
                          u"modo sicuro, quindi non \u00e8 stato scritto nulla."_s};
    case Outcome::MissingTemplate:
        return {manager + u": the actions are not installed with this copy of Ephemora."_s,
                manager + u": le azioni non sono installate con questa copia di Ephemora."_s};
    case Outcome::Failed:
        break;
    }
    return {manager + u": could not be written."_s, manager + u": impossibile scrivere."_s};
}

} // namespace

GeneralPreferencesPage::GeneralPreferencesPage(EphemoraStore& store, PreferencesServices services,
                                               QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_services(services)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(6, 6, 6, 6);
    stack->setSpacing(18);

    m_general = new FormSection(this);
    m_defaultExpiry = new DurationEditor(Lifespans::minMinutes, Lifespans::maxMinutes);
    m_general->addRow(durationGroup(m_defaultExpiryLabel, m_defaultExpiry, m_general));
    connect(m_defaultExpiry, &DurationEditor::totalMinutesEdited, this, [this](qint64 minutes) {
        RuleBindings::writeSetting(m_store, &EphemoraSettings::defaultExpirationMinutes, minutes);
    });
    m_useTrash = toggleRow(m_general, store, &EphemoraSettings::useTrash);
    m_general->addRow(m_useTrash);
    m_pauseAll = toggleRow(m_general, store, &EphemoraSettings::pauseAllCountdowns);
    m_general->addRow(m_pauseAll);
    m_keepPanelOpen = toggleRow(m_general, store, &EphemoraSettings::keepPanelOpen);
    m_general->addRow(m_keepPanelOpen);

    auto* themeRow = new QWidget(m_general);
    auto* themeLayout = new QHBoxLayout(themeRow);
    themeLayout->setContentsMargins(0, 0, 0, 0);
    m_themeLabel = new QLabel(themeRow);
    themeLayout->addWidget(m_themeLabel, 1);
    m_theme = new QComboBox(themeRow);
    for (size_t i = 0; i < Themes::all.size(); ++i) {
        m_theme->addItem(QString());
    }
    themeLayout->addWidget(m_theme);
    connect(m_theme, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && static_cast<size_t>(index) < Themes::all.size()) {
            RuleBindings::writeSetting(m_store, &EphemoraSettings::theme,
                                       Themes::all[static_cast<size_t>(index)]);
        }
    });
    m_general->addRow(themeRow);

    // Start at login is the autostart entry itself, not a setting.
    m_startAtLogin = new ToggleRow(m_general);
    connect(m_startAtLogin->toggle(), &QAbstractButton::clicked, this,
            [this](bool on) { setStartAtLogin(on); });
    m_general->addRow(m_startAtLogin);

    auto* fileManagerRow = new QWidget(m_general);
    auto* fileManagerStack = new QVBoxLayout(fileManagerRow);
    fileManagerStack->setContentsMargins(0, 0, 0, 0);
    fileManagerStack->setSpacing(4);
    auto* fileManagerLine = new QHBoxLayout;
    m_fileManagerLabel = new QLabel(fileManagerRow);
    m_fileManagerLabel->setWordWrap(true);
    fileManagerLine->addWidget(m_fileManagerLabel, 1);
    m_fileManagerButton = new QPushButton(fileManagerRow);
    connect(m_fileManagerButton, &QPushButton::clicked, this, [this] { addToFileManager(); });
    fileManagerLine->addWidget(m_fileManagerButton);
    fileManagerStack->addLayout(fileManagerLine);
    m_fileManagerStatus = new QLabel(fileManagerRow);
    m_fileManagerStatus->setWordWrap(true);
    m_fileManagerStatus->setFont(UiStyle::captionFont());
    m_fileManagerStatus->setForegroundRole(QPalette::PlaceholderText);
    fileManagerStack->addWidget(m_fileManagerStatus);
    m_general->addRow(fileManagerRow);
    m_hotKeyHint = new HotKeyHint(services.hotKey, m_general);
    m_general->addRow(m_hotKeyHint);
    stack->addWidget(m_general);

    m_notificationsSection = new FormSection(this);
    m_notifications =
        toggleRow(m_notificationsSection, store, &EphemoraSettings::enableExpiryNotifications);
    m_notificationsSection->addRow(m_notifications);
    m_notifyBefore = new DurationEditor(1, notifyEditorMaxMinutes);
    m_notificationsSection->addRow(
        durationGroup(m_notifyBeforeLabel, m_notifyBefore, m_notificationsSection));
    connect(m_notifyBefore, &DurationEditor::totalMinutesEdited, this, [this](qint64 minutes) {
        RuleBindings::writeSetting(m_store, &EphemoraSettings::notifyBeforeMinutes, minutes);
    });
    stack->addWidget(m_notificationsSection);

    m_recovery = new FormSection(this);
    m_useRecovery = toggleRow(m_recovery, store, &EphemoraSettings::useRecoveryWindow);
    m_recovery->addRow(m_useRecovery);
    auto* retentionRow = new QWidget(m_recovery);
    auto* retentionLayout = new QHBoxLayout(retentionRow);
    retentionLayout->setContentsMargins(0, 0, 0, 0);
    m_retentionLabel = new QLabel(retentionRow);
    retentionLayout->addWidget(m_retentionLabel, 1);
    m_retention = new StepperControl(retentionRow);
    m_retention->setRange(retentionMinHours, retentionMaxHours);
    retentionLayout->addWidget(m_retention);
    connect(m_retention, &StepperControl::valueRequested, this, [this](qint64 hours) {
        RuleBindings::writeSetting(m_store, &EphemoraSettings::recoveryRetentionHours, hours);
    });
    m_recovery->addRow(retentionRow);
    m_note = new QLabel(m_recovery);
    m_note->setWordWrap(true);
    m_note->setFont(UiStyle::captionFont());
    m_note->setForegroundRole(QPalette::PlaceholderText);
    m_recovery->addRow(m_note);
    stack->addWidget(m_recovery);
    stack->addStretch(1);

    refresh();
}

void GeneralPreferencesPage::refresh()
{
    const EphemoraSettings& settings = m_store.settingsStore().settings();

    m_general->setTitle(pick(u"General", u"Generale"));
    m_defaultExpiryLabel->setText(Localized::defaultExpiry() + u": "_s +
                                  DurationFormatter::compact(settings.defaultExpirationMinutes));
    m_defaultExpiry->retranslate();
    m_defaultExpiry->setTotalMinutes(settings.defaultExpirationMinutes);
    m_useTrash->setText(pick(u"Use Trash instead of permanent delete",
                             u"Usa Cestino invece di eliminare definitivamente"));
    m_useTrash->toggle()->setChecked(settings.useTrash);
    m_pauseAll->setText(Localized::pauseAll());
    m_pauseAll->toggle()->setChecked(settings.pauseAllCountdowns);
    m_keepPanelOpen->setText(pick(u"Keep panel open until I click the icon again",
                                  u"Tieni aperto il pannello finch\u00e9 non clicco l'icona"));
    m_keepPanelOpen->toggle()->setChecked(settings.keepPanelOpen);
    m_themeLabel->setText(pick(u"Theme", u"Tema"));
    m_theme->setItemText(0, pick(u"System", u"Sistema"));
    m_theme->setItemText(1, u"Dark"_s);
    m_theme->setItemText(2, u"Light"_s);
    const auto themeIndex = std::find(Themes::all.begin(), Themes::all.end(), settings.theme);
    m_theme->setCurrentIndex(static_cast<int>(themeIndex - Themes::all.begin()));
    m_startAtLogin->setText(pick(u"Start at login", u"Avvia all'accesso"));
    m_startAtLogin->toggle()->setChecked(m_services.startAtLogin.isEnabled());
    m_fileManagerLabel->setText(
        pick(u"Add an \u201cAdd to Ephemora\u201d action to Nautilus and Thunar",
             u"Aggiungi l'azione \u201cAdd to Ephemora\u201d a Nautilus e Thunar"));
    m_fileManagerButton->setText(pick(u"Add to file manager", u"Aggiungi al file manager"));
    m_fileManagerStatus->setText(Localized::isItalian() ? m_fileManagerResultItalian
                                                        : m_fileManagerResult);
    m_fileManagerStatus->setVisible(!m_fileManagerResult.isEmpty());
    m_hotKeyHint->refresh();

    m_notificationsSection->setTitle(pick(u"Notifications", u"Notifiche"));
    m_notifications->setText(pick(u"Notify before expiry", u"Avvisa prima della scadenza"));
    m_notifications->toggle()->setChecked(settings.enableExpiryNotifications);
    m_notifyBeforeLabel->setText(DurationFormatter::compact(settings.notifyBeforeMinutes));
    m_notifyBefore->retranslate();
    m_notifyBefore->setTotalMinutes(settings.notifyBeforeMinutes);

    m_recovery->setTitle(Localized::recovery());
    m_useRecovery->setText(Localized::useRecovery());
    m_useRecovery->toggle()->setChecked(settings.useRecoveryWindow);
    m_retentionLabel->setText(Localized::retention() + u": "_s +
                              QString::number(settings.recoveryRetentionHours) + u" h"_s);
    m_retention->setValue(settings.recoveryRetentionHours);
    m_note->setText(pick(u"Expired files are moved to an internal Recovery folder and then purged "
                         u"after the selected period.",
                         u"I file scaduti vengono spostati in una cartella Recupero interna e poi "
                         u"eliminati dopo il periodo scelto."));
}

void GeneralPreferencesPage::setStartAtLogin(bool on)
{
    StartAtLoginService& startAtLogin = m_services.startAtLogin;
    if (on) {
        startAtLogin.enable();
    } else {
        startAtLogin.disable();
    }
    // Shows what the desktop has now, whether the change worked or not.
    m_startAtLogin->toggle()->setChecked(startAtLogin.isEnabled());
}

void GeneralPreferencesPage::addToFileManager()
{
    FileManagerActionsService& actions = m_services.fileManagerActions;
    const auto nautilus = outcomeText(u"Nautilus"_s, actions.installNautilusScript());
    const auto thunar = outcomeText(u"Thunar"_s, actions.installThunarAction());
    m_fileManagerResult = nautilus.first + u'\n' + thunar.first;
    m_fileManagerResultItalian = nautilus.second + u'\n' + thunar.second;
    refresh();
}

QString GeneralPreferencesPage::fileManagerStatus() const
{
    return m_fileManagerStatus->text();
}

QString GeneralPreferencesPage::defaultExpiryText() const
{
    return m_defaultExpiryLabel->text();
}

QString GeneralPreferencesPage::notifyBeforeText() const
{
    return m_notifyBeforeLabel->text();
}

QString GeneralPreferencesPage::retentionText() const
{
    return m_retentionLabel->text();
}
