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
#include "ui/widgets/ToggleSwitch.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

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

ToggleRow* toggleRow(QWidget* parent, EphemoraStore& store, RuleBindings::SettingsField<bool> field)
{
    auto* row = new ToggleRow(parent);
    QObject::connect(row->toggle(), &QAbstractButton::clicked, row,
                     [&store, field](bool on) { RuleBindings::writeSetting(store, field, on); });
    return row;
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
    stack->addWidget(buildGeneralSection());
    stack->addWidget(buildNotificationsSection());
    stack->addWidget(buildExpirySection());
    stack->addStretch(1);

    refresh();
}

FormSection* GeneralPreferencesPage::buildGeneralSection()
{
    m_general = new FormSection(this);
    m_defaultExpiry = new DurationEditor(Lifespans::minMinutes, Lifespans::maxMinutes);
    m_general->addRow(durationGroup(m_defaultExpiryLabel, m_defaultExpiry, m_general));
    connect(m_defaultExpiry, &DurationEditor::totalMinutesEdited, this, [this](qint64 minutes) {
        RuleBindings::writeSetting(m_store, &EphemoraSettings::defaultExpirationMinutes, minutes);
    });
    m_pauseAll = toggleRow(m_general, m_store, &EphemoraSettings::pauseAllCountdowns);
    m_general->addRow(m_pauseAll);
    m_keepPanelOpen = toggleRow(m_general, m_store, &EphemoraSettings::keepPanelOpen);
    m_general->addRow(m_keepPanelOpen);
    m_general->addRow(buildThemeRow());

    // Start at login is the autostart entry itself, not a setting.
    m_startAtLogin = new ToggleRow(m_general);
    connect(m_startAtLogin->toggle(), &QAbstractButton::clicked, this,
            [this](bool on) { setStartAtLogin(on); });
    m_general->addRow(m_startAtLogin);
    m_general->addRow(buildFileManagerRow());
    m_hotKeyHint = new HotKeyHint(m_services.hotKey, m_general);
    m_general->addRow(m_hotKeyHint);
    return m_general;
}

QWidget* GeneralPreferencesPage::buildThemeRow()
{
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
    return themeRow;
}

QWidget* GeneralPreferencesPage::buildFileManagerRow()
{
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
    return fileManagerRow;
}

FormSection* GeneralPreferencesPage::buildNotificationsSection()
{
    m_notificationsSection = new FormSection(this);
    m_notifications =
        toggleRow(m_notificationsSection, m_store, &EphemoraSettings::enableExpiryNotifications);
    m_notificationsSection->addRow(m_notifications);
    m_notifyBefore = new DurationEditor(1, notifyEditorMaxMinutes);
    m_notificationsSection->addRow(
        durationGroup(m_notifyBeforeLabel, m_notifyBefore, m_notificationsSection));
    connect(m_notifyBefore, &DurationEditor::totalMinutesEdited, this, [this](qint64 minutes) {
        RuleBindings::writeSetting(m_store, &EphemoraSettings::notifyBeforeMinutes, minutes);
    });
    return m_notificationsSection;
}

FormSection* GeneralPreferencesPage::buildExpirySection()
{
    m_expiry = new FormSection(this);
    m_fates = new QButtonGroup(this);
    const auto addChoice = [this](Fate fate) {
        auto* choice = new QRadioButton(m_expiry);
        m_fates->addButton(choice, int(fate));
        m_expiry->addRow(choice);
        return choice;
    };
    addChoice(Fate::Recovery);
    m_expiry->addRow(buildRetentionRow());
    addChoice(Fate::Trash);
    addChoice(Fate::Delete);
    connect(m_fates, &QButtonGroup::idClicked, this, [this](int id) { setFate(Fate(id)); });
    m_note = new QLabel(m_expiry);
    m_note->setWordWrap(true);
    m_note->setFont(UiStyle::captionFont());
    m_note->setForegroundRole(QPalette::PlaceholderText);
    m_expiry->addRow(m_note);
    return m_expiry;
}

QWidget* GeneralPreferencesPage::buildRetentionRow()
{
    auto* retentionRow = new QWidget(m_expiry);
    auto* retentionLayout = new QHBoxLayout(retentionRow);
    // Under the Recovery choice it belongs to.
    retentionLayout->setContentsMargins(24, 0, 0, 0);
    m_retentionLabel = new QLabel(retentionRow);
    retentionLayout->addWidget(m_retentionLabel, 1);
    m_retention = new QSpinBox(retentionRow);
    m_retention->setRange(retentionMinHours, retentionMaxHours);
    m_retention->setKeyboardTracking(false);
    m_retention->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    m_retention->setFocusPolicy(Qt::StrongFocus);
    m_retentionLabel->setBuddy(m_retention);
    retentionLayout->addWidget(m_retention);
    connect(m_retention, &QSpinBox::valueChanged, this, [this](int hours) {
        RuleBindings::writeSetting(m_store, &EphemoraSettings::recoveryRetentionHours,
                                   qint64(hours));
        // What was stored, also when nothing was.
        const QSignalBlocker quiet(m_retention);
        m_retention->setValue(int(m_store.settingsStore().settings().recoveryRetentionHours));
    });
    return retentionRow;
}

QRadioButton* GeneralPreferencesPage::fateChoice(Fate fate) const
{
    return qobject_cast<QRadioButton*>(m_fates->button(int(fate)));
}

void GeneralPreferencesPage::setFate(Fate fate)
{
    // One choice in the two stored settings: the Recovery folder comes first, and the Trash
    // setting counts only without it.
    EphemoraSettings settings = m_store.settingsStore().settings();
    settings.useRecoveryWindow = fate == Fate::Recovery;
    if (fate != Fate::Recovery) {
        settings.useTrash = fate == Fate::Trash;
    }
    m_store.settingsStore().update(settings);
    refresh();
}

QString GeneralPreferencesPage::fateNote(const EphemoraSettings& settings)
{
    switch (Disposer::modeFor(settings)) {
    case Fate::Recovery:
        return tr("Items whose time is up are moved to Ephemora's Recovery folder, where the "
                  "panel can restore them; after the time set here they are deleted for good.");
    case Fate::Trash:
        return tr("Items whose time is up are moved to the desktop's Trash; restore them from "
                  "there with your file manager.");
    case Fate::Delete:
        break;
    }
    return tr("Items whose time is up are deleted for good at once: nothing can bring them "
              "back.");
}

void GeneralPreferencesPage::setPanelIsWindow(bool window)
{
    m_keepPanelOpen->setHidden(window);
}

void GeneralPreferencesPage::refresh()
{
    const EphemoraSettings& settings = m_store.settingsStore().settings();

    m_general->setTitle(tr("General"));
    m_defaultExpiryLabel->setText(Localized::defaultExpiry() + u": "_s +
                                  DurationFormatter::compact(settings.defaultExpirationMinutes));
    m_defaultExpiry->retranslate();
    m_defaultExpiry->setTotalMinutes(settings.defaultExpirationMinutes);
    m_pauseAll->setText(Localized::pauseAll());
    m_pauseAll->toggle()->setChecked(settings.pauseAllCountdowns);
    m_keepPanelOpen->setText(tr("Keep panel open until I click the icon again"));
    m_keepPanelOpen->toggle()->setChecked(settings.keepPanelOpen);
    m_themeLabel->setText(tr("Theme"));
    m_theme->setItemText(0, tr("System"));
    m_theme->setItemText(1, tr("Dark"));
    m_theme->setItemText(2, tr("Light"));
    const auto themeIndex = std::find(Themes::all.begin(), Themes::all.end(), settings.theme);
    m_theme->setCurrentIndex(static_cast<int>(themeIndex - Themes::all.begin()));
    m_startAtLogin->setText(tr("Start at login"));
    m_startAtLogin->toggle()->setChecked(m_services.startAtLogin.isEnabled());
    m_fileManagerLabel->setText(tr("Add an “Add to Ephemora” action to the file managers"));
    m_fileManagerButton->setText(tr("Add to file manager"));
    m_fileManagerStatus->setText(fileManagerOutcomesText());
    m_fileManagerStatus->setVisible(!m_fileManagerOutcomes.isEmpty());
    m_hotKeyHint->refresh();

    m_notificationsSection->setTitle(tr("Notifications"));
    m_notifications->setText(tr("Notify before expiry"));
    m_notifications->toggle()->setChecked(settings.enableExpiryNotifications);
    m_notifyBeforeLabel->setText(DurationFormatter::compact(settings.notifyBeforeMinutes));
    m_notifyBefore->retranslate();
    m_notifyBefore->setTotalMinutes(settings.notifyBeforeMinutes);

    m_expiry->setTitle(tr("When time is up"));
    fateChoice(Fate::Recovery)->setText(tr("Move to the Recovery folder"));
    fateChoice(Fate::Trash)->setText(tr("Move to the Trash"));
    fateChoice(Fate::Delete)->setText(tr("Delete for good"));
    const Fate fate = Disposer::modeFor(settings);
    fateChoice(fate)->setChecked(true);
    m_retentionLabel->setText(Localized::retention() + u": "_s +
                              QString::number(settings.recoveryRetentionHours) + u" h"_s);
    m_retention->setSuffix(u' ' + Localized::hoursShort());
    {
        const QSignalBlocker quiet(m_retention);
        m_retention->setValue(int(settings.recoveryRetentionHours));
    }
    // The retention counts only for the Recovery folder.
    m_retentionLabel->setEnabled(fate == Fate::Recovery);
    m_retention->setEnabled(fate == Fate::Recovery);
    m_note->setText(fateNote(settings));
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
    m_fileManagerOutcomes.clear();
    for (const FileManager manager : FileManagerActionsService::allFileManagers) {
        m_fileManagerOutcomes.append({manager, m_services.fileManagerActions.install(manager)});
    }
    refresh();
}

namespace {

// Product names, the same in every language.
QString fileManagerName(FileManagerActionsService::FileManager manager)
{
    using FileManager = FileManagerActionsService::FileManager;
    switch (manager) {
    case FileManager::Nautilus:
        return u"Nautilus"_s;
    case FileManager::Nemo:
        return u"Nemo"_s;
    case FileManager::Caja:
        return u"Caja"_s;
    case FileManager::Thunar:
        return u"Thunar"_s;
    case FileManager::Dolphin:
        return u"Dolphin"_s;
    case FileManager::LibFm:
        return u"PCManFM"_s;
    }
    return {};
}

} // namespace

QString GeneralPreferencesPage::outcomeText(const QString& managers, Outcome outcome)
{
    switch (outcome) {
    case Outcome::Written:
        break;
    case Outcome::AlreadyPresent:
        return tr("Already there: %1.").arg(managers);
    case Outcome::KeptUsersFile:
        return tr("%1: a file of yours has that name; it was left as it is.").arg(managers);
    case Outcome::CannotMerge:
        return tr("%1: your custom actions file could not be read safely, so nothing was written.")
            .arg(managers);
    case Outcome::MissingTemplate:
        return tr("%1: the actions are not installed with this copy of Ephemora.").arg(managers);
    case Outcome::Failed:
        return tr("%1: could not be written.").arg(managers);
    }
    return tr("Added to %1.").arg(managers);
}

QString GeneralPreferencesPage::fileManagerOutcomesText() const
{
    QStringList lines;
    for (const Outcome outcome :
         {Outcome::Written, Outcome::AlreadyPresent, Outcome::KeptUsersFile, Outcome::CannotMerge,
          Outcome::MissingTemplate, Outcome::Failed}) {
        QStringList managers;
        for (const auto& [manager, had] : m_fileManagerOutcomes) {
            if (had == outcome) {
                managers.append(fileManagerName(manager));
            }
        }
        if (!managers.isEmpty()) {
            lines.append(outcomeText(managers.join(u", "_s), outcome));
        }
    }
    // A running Thunar reads its custom actions only when it starts.
    if (m_fileManagerOutcomes.contains({FileManager::Thunar, Outcome::Written})) {
        lines.append(tr("Quit Thunar (thunar -q) and open it again to see its action."));
    }
    return lines.join(u'\n');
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

QString GeneralPreferencesPage::fateNote() const
{
    return m_note->text();
}
