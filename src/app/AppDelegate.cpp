// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppDelegate.h"

#include "app/ApplicationInfo.h"
#include "app/DesktopNotice.h"
#include "app/TrayIconHost.h"
#include "core/base/Log.h"
#include "core/desktop/NullNotificationService.h"
#include "core/engine/CleanupService.h"
#include "core/engine/DiskWork.h"
#include "core/engine/EphemoraStore.h"
#include "core/files/XdgBaseDirectories.h"
#include "core/model/Clock.h"
#include "core/storage/SettingsStore.h"
#include "core/text/Localized.h"
#include "platform/dbus/FreedesktopNotificationService.h"
#include "platform/dbus/PortalColorScheme.h"
#include "platform/desktop/QtDesktopServices.h"
#include "platform/process/CommandLine.h"
#include "platform/process/TerminationSignals.h"
#include "platform/selection/FileManagerSelection.h"
#include "platform/shortcut/HotKeyManager.h"
#include "platform/x11/X11WindowHints.h"
#include "platform/xdg/AutostartEntry.h"
#include "platform/xdg/FileManagerActions.h"
#include "platform/xdg/FreedesktopTrash.h"
#include "ui/panel/EphemoraPanelView.h"
#include "ui/panel/PanelController.h"
#include "ui/shell/ApplicationShortcuts.h"
#include "ui/shell/SplashWindow.h"
#include "ui/shell/StatusMenu.h"
#include "ui/shell/TrayToolTip.h"
#include "ui/style/AppImages.h"
#include "ui/style/WidgetThemeApplier.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

AppDelegate* runningDelegate = nullptr;

// Qt ends the process with exit() when the X server goes away, as it does at the end of an
// X11 session; the termination sequence still runs on the way out.
void terminateAtExit()
{
    if (runningDelegate) {
        runningDelegate->terminate();
    }
}

} // namespace

AppDelegate::AppDelegate(AppPaths paths, TemporaryJournal* journal, bool startedAtLogin,
                         QObject* parent)
    : QObject(parent)
    , m_paths(std::move(paths))
    , m_journal(journal)
    , m_startedAtLogin(startedAtLogin)
{
    static const bool registered = std::atexit(terminateAtExit) == 0;
    Q_UNUSED(registered);
    runningDelegate = this;
}

AppDelegate::~AppDelegate()
{
    terminate();
    if (runningDelegate == this) {
        runningDelegate = nullptr;
    }
}

void AppDelegate::launch()
{
    // First, so that a signal during the launch is handled (by the event loop, once it runs)
    // rather than killing the program before anything is saved.
    handleTerminationSignals();
    // The program is an accessory: no main window, and closing a window never quits it
    // (QApplication::setQuitOnLastWindowClosed(false) in main).
    followDesktopLook();
    makeDesktopServices();
    makeStore();
    makeCleanupService();
    makePanel();
    installApplicationShortcuts();
    routeWarningClicks();

    setupStatusItem();
    SplashWindow::showSplash(SplashWindow::launchDuration, &AppDelegate::keepOutOfTaskbar);
    m_cleanupService->start();
    m_hotKeyManager->registerHotKey();
    followSession();
}

void AppDelegate::handleTerminationSignals()
{
    m_signals = std::make_unique<TerminationSignals>();
    connect(m_signals.get(), &TerminationSignals::received, this, &AppDelegate::quit);
    m_signals->install();
}

void AppDelegate::followDesktopLook()
{
    // Title bars and task switchers; on Wayland the desktop file name says it.
    QApplication::setWindowIcon(AppImages::applicationIcon(ApplicationInfo::id()));
    m_theme = std::make_unique<WidgetThemeApplier>();
    if (QDBusConnection::sessionBus().isConnected()) {
        // The desktop's dark or light style, for the System theme; it may answer a moment later.
        m_colorScheme = std::make_unique<PortalColorScheme>();
        connect(m_colorScheme.get(), &PortalColorScheme::changed, this,
                [this](ColorScheme scheme) { m_theme->setDesktopScheme(scheme); });
        m_colorScheme->start();
    }
}

void AppDelegate::makeDesktopServices()
{
    m_trash =
        std::make_unique<FreedesktopTrash>(m_paths.dataHome(), SystemClock::instance(), m_journal);
    m_desktop = std::make_unique<QtDesktopServices>();
    const XdgBaseDirectories folders = XdgBaseDirectories::fromEnvironment();
    m_startAtLogin = std::make_unique<AutostartEntry>(folders.configHome, ApplicationInfo::id(),
                                                      QCoreApplication::applicationFilePath());
    const QString templates = FileManagerActions::findTemplateDirectory(
        QCoreApplication::applicationDirPath(), QStringList{folders.dataHome} + folders.dataDirs);
    m_fileManagerActions = std::make_unique<FileManagerActions>(
        folders.dataHome, folders.configHome, folders.dataDirs, templates);
}

void AppDelegate::makeStore()
{
    // Saves and disposals run beside the event loop: the panel, the tray and the hot key never
    // wait for the disk.
    m_diskWork = std::make_unique<ThreadedDiskWork>();
    m_settingsStore =
        std::make_unique<SettingsStore>(m_paths, SystemClock::instance(), m_diskWork.get());
    m_store = std::make_unique<EphemoraStore>(
        *m_settingsStore, EphemoraStore::Services{SystemClock::instance(), *m_trash, *m_desktop,
                                                  *m_theme, m_diskWork.get(), m_journal});
    if (!m_heldPaths.isEmpty()) {
        // The command line that started us says what of its own it could not add.
        const QMetaObject::Connection refusals = connect(
            &m_store->admission(), &ItemAdmission::ownDataRefused, this,
            [](const QStringList& paths) {
                for (const QString& path : paths) {
                    std::fprintf(stderr, "%s\n", qPrintable(CommandLine::ownDataLine(path)));
                }
            });
        m_store->admission().addFiles(std::exchange(m_heldPaths, {}), std::nullopt, true);
        disconnect(refusals);
    }
}

void AppDelegate::makeCleanupService()
{
    if (QDBusConnection::sessionBus().isConnected()) {
        m_notificationService = std::make_unique<FreedesktopNotificationService>();
    } else {
        m_notificationService = std::make_unique<NullNotificationService>();
    }
    m_cleanupService = std::make_unique<CleanupService>(m_store.get(), *m_notificationService);
    // The panel says it when it is open; added from a file manager with the panel closed, the
    // desktop does.
    connect(&m_store->disposals(), &DisposalRunner::cannotDisposeOfAdded, this,
            [this](const QStringList& names, const FsResult& why) {
                if (!m_panelController || !m_panelController->isPanelShown()) {
                    DesktopNotice::send(Localized::cannotDisposeOfAddedTitle(),
                                        Localized::cannotDisposeOfAdded(
                                            names, Localized::failureReason(why.error)));
                }
            });
}

void AppDelegate::makePanel()
{
    QPointer<AppDelegate> self(this);
    m_hotKeyManager = std::make_unique<HotKeyManager>([self] {
        if (self) {
            self->addFileManagerSelection();
        }
    });
    m_panelController = std::make_unique<PanelController>(
        *m_store,
        PreferencesServices{*m_startAtLogin, *m_fileManagerActions, m_hotKeyManager.get()});
    m_panelController->setWindowPreparer(&AppDelegate::keepOutOfTaskbar);
    connect(m_panelController.get(), &PanelController::addFileManagerSelectionRequested, this,
            &AppDelegate::addFileManagerSelection);
    connect(m_panelController.get(), &PanelController::openDataFolderRequested, this,
            &AppDelegate::openDataFolder);
    connect(m_panelController.get(), &PanelController::quitRequested, this, &AppDelegate::quit);
    connect(m_panelController.get(), &PanelController::panelClosedByUser, this,
            &AppDelegate::onPanelClosedByUser);
}

void AppDelegate::installApplicationShortcuts()
{
    // The status menu's Ctrl+, and Ctrl+Q, in every window of ours.
    m_shortcuts = std::make_unique<ApplicationShortcuts>();
    connect(m_shortcuts.get(), &ApplicationShortcuts::preferencesRequested, this,
            &AppDelegate::openPreferences);
    connect(m_shortcuts.get(), &ApplicationShortcuts::quitRequested, this, &AppDelegate::quit);
    m_shortcuts->install();
}

void AppDelegate::routeWarningClicks()
{
    // The warnings lock, snooze or keep by themselves; a click that wants the list lands here,
    // as does one on a notice that a file could not be removed.
    const auto showItem = [this](const QString& itemId) {
        openPanel();
        // The item the notification was about, in sight.
        if (EphemoraPanelView* panel = m_panelController->panelView()) {
            panel->showItem(itemId);
        }
    };
    connect(&m_cleanupService->warnings(), &ExpiryWarnings::panelRequested, this, showItem);
    connect(&m_cleanupService->failureNotices(), &FailureNotices::panelRequested, this, showItem);
    m_notificationService->requestAuthorization();
}

void AppDelegate::followSession()
{
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppDelegate::terminate);
    // The session manager asks us to save; the session may still be cancelled afterwards.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { saveEverythingNow(); });
}

void AppDelegate::setupStatusItem()
{
    m_tray = std::make_unique<TrayIconHost>();
    connect(m_tray.get(), &TrayIconHost::activated, this, &AppDelegate::togglePanel);
    connect(m_tray.get(), &TrayIconHost::openPanelRequested, this, &AppDelegate::openPanel);
    connect(m_tray.get(), &TrayIconHost::preferencesRequested, this, &AppDelegate::openPreferences);
    connect(m_tray.get(), &TrayIconHost::addFileManagerSelectionRequested, this,
            &AppDelegate::addFileManagerSelection);
    connect(m_tray.get(), &TrayIconHost::openDataFolderRequested, this,
            &AppDelegate::openDataFolder);
    connect(m_tray.get(), &TrayIconHost::recoveryRequested, this, &AppDelegate::openRecovery);
    connect(m_tray.get(), &TrayIconHost::quitRequested, this, &AppDelegate::quit);
    if (auto* menu = qobject_cast<StatusMenu*>(m_tray->menu())) {
        menu->followPause(*m_store);
    }
    connect(m_tray.get(), &TrayIconHost::noTrayFound, this, [this] {
        // At login the panel may simply be slower: it gets the longer wait below.
        if (!m_startedAtLogin) {
            openWithoutTray();
        }
    });
    if (m_startedAtLogin) {
        m_loginTrayWait.setSingleShot(true);
        m_loginTrayWait.setInterval(loginTrayWait);
        connect(&m_loginTrayWait, &QTimer::timeout, this, &AppDelegate::openWithoutTray);
        m_loginTrayWait.start();
    }
    // The tool tip follows every change, once per turn of the event loop, and the tick, which
    // moves the time left on: no clock of its own while the panel is closed.
    m_toolTipUpdate.setSingleShot(true);
    m_toolTipUpdate.setInterval(0);
    connect(&m_toolTipUpdate, &QTimer::timeout, this, &AppDelegate::updateToolTip);
    const auto scheduleToolTip = [this] { m_toolTipUpdate.start(); };
    connect(m_store.get(), &EphemoraStore::changed, this, scheduleToolTip);
    connect(m_cleanupService.get(), &CleanupService::ticked, this, scheduleToolTip);
    updateToolTip();
    m_tray->start();
}

void AppDelegate::updateToolTip()
{
    const QSet<QString> failing = TrayToolTip::failingIds(*m_store);
    m_tray->setToolTip(TrayToolTip::text(m_store->items(), m_store->now(),
                                         m_store->settings().pauseAllCountdowns, failing));
    m_tray->setFailing(!failing.isEmpty());
}

void AppDelegate::openWithoutTray()
{
    // Nothing to click: the program must still be reachable. Once an icon has been in a tray,
    // the user knows where to find it.
    if (m_openedWithoutTray || m_tray->wasShownInTray()) {
        return;
    }
    m_openedWithoutTray = true;
    openPanel();
}

void AppDelegate::onPanelClosedByUser()
{
    if (m_backgroundNoticeGiven || m_tray->isShownInTray()) {
        return;
    }
    // Closed without an icon to come back to: say where the program went, once.
    m_backgroundNoticeGiven = true;
    DesktopNotice::send(tr("Ephemora is still running"),
                        tr("Your countdowns go on. Launch Ephemora again to open it; Quit is in "
                           "its menu."));
}

void AppDelegate::keepOutOfTaskbar(QWidget* window)
{
    // The native window must exist to take the hint before it is mapped.
    window->winId();
    X11WindowHints::setSkipTaskbar(window->windowHandle());
}

QPoint AppDelegate::pointer() const
{
    return QCursor::pos();
}

void AppDelegate::choosePresentation()
{
    const bool wayland = QGuiApplication::platformName().startsWith(u"wayland"_s);
    const bool popup = !wayland && m_tray->isShownInTray();
    m_panelController->setPresentation(popup ? PanelController::Presentation::Popup
                                             : PanelController::Presentation::Window);
}

void AppDelegate::togglePanel()
{
    if (!m_panelController) {
        return;
    }
    choosePresentation();
    m_panelController->toggle(m_tray->iconGeometry(), pointer());
}

void AppDelegate::openPanel()
{
    if (!m_panelController) {
        return;
    }
    if (!m_panelController->isPanelShown()) {
        choosePresentation();
    }
    m_panelController->show(m_tray->iconGeometry(), pointer());
}

void AppDelegate::openRecovery()
{
    openPanel();
    if (m_panelController && m_panelController->panelView()) {
        m_panelController->panelView()->showRecovery();
    }
}

void AppDelegate::activate()
{
    openPanel();
}

void AppDelegate::openPreferences()
{
    if (m_panelController) {
        m_panelController->showPreferences();
    }
}

void AppDelegate::addFileManagerSelection()
{
    if (!m_store) {
        return;
    }
    if (FileManagerSelection::clipboardNeedsFocus()) {
        // Only the focused window is shown the clipboard: the panel comes up first.
        openPanel();
        if (!m_focusedRead) {
            m_focusedRead = std::make_unique<FocusedSelectionRead>();
        }
        m_focusedRead->request([this](const QStringList& paths, bool read) {
            if (!read) {
                Log::write(u"Ephemora did not read the copied files: its panel did not get the "
                           u"focus"_s);
                showPanelNotice(Localized::selectionNotRead());
                return;
            }
            addSelection(paths);
        });
        if (m_focusedRead->isWaiting()) {
            // The desktop may leave the panel behind another window without the focus.
            showPanelNotice(Localized::clickToAddSelection(), true);
            // Then that line is hidden too; a desktop notice shows over every window.
            QTimer::singleShot(activationGrace, this, [this] {
                QWidget* panel = m_panelController ? m_panelController->panelWindow() : nullptr;
                if (m_focusedRead && m_focusedRead->isWaiting() && panel &&
                    !panel->isActiveWindow()) {
                    DesktopNotice::send(u"Ephemora"_s,
                                        Localized::clickHiddenWindowToAddSelection());
                }
            });
        }
        return;
    }
    // Read before the panel comes up: on X11 the copy is asked of the active window. Added
    // once it is up, so that the new rows are scrolled into sight and marked.
    const QStringList paths = FileManagerSelection::selectedPaths();
    openPanel();
    addSelection(paths);
}

void AppDelegate::addSelection(const QStringList& paths)
{
    if (paths.isEmpty()) {
        // Better a reason than nothing at all.
        showPanelNotice(Localized::nothingToAddFromSelection());
        return;
    }
    if (EphemoraPanelView* panel = m_panelController->panelView()) {
        panel->clearNotice();
    }
    m_store->admission().addFiles(paths, std::nullopt, true);
}

void AppDelegate::showPanelNotice(const QString& text, bool lasting)
{
    if (EphemoraPanelView* panel = m_panelController->panelView()) {
        panel->showNotice(text, lasting ? EphemoraPanelView::NoticeLife::Lasting
                                        : EphemoraPanelView::NoticeLife::Passing);
    }
}

void AppDelegate::openDataFolder()
{
    // Opened, not revealed: revealing shows its parent, which is all a desktop without a
    // FileManager1 service can do, and the user asked for the folder's contents.
    if (m_desktop) {
        m_desktop->open(m_paths.dataFolder());
    }
}

QStringList AppDelegate::openPaths(const QStringList& paths)
{
    if (paths.isEmpty()) {
        return {};
    }
    if (!m_store) {
        m_heldPaths += paths;
        return {};
    }
    QStringList refused;
    const QMetaObject::Connection refusals =
        connect(&m_store->admission(), &ItemAdmission::ownDataRefused, this,
                [&refused](const QStringList& own) { refused += own; });
    m_store->admission().addFiles(paths, std::nullopt, true);
    disconnect(refusals);
    return refused;
}

void AppDelegate::saveEverythingNow()
{
    if (m_store) {
        // With the file work done, lists the disk has already are not written again: at
        // 100,000 items that write would hold up the end by a second or more.
        m_store->finishDiskWork();
        if (m_store->hasUnsavedChanges()) {
            m_store->saveNow();
        }
    }
    // A settings change still waiting for its debounce would otherwise be lost.
    if (m_settingsStore && m_settingsStore->hasPendingSave()) {
        m_settingsStore->saveNow();
    }
}

void AppDelegate::terminate()
{
    if (m_terminated || !m_store) {
        return;
    }
    m_terminated = true;
    m_cleanupService->stop();
    m_hotKeyManager->unregisterHotKey();
    m_store->close();
    saveEverythingNow();
}

void AppDelegate::quit()
{
    terminate();
    QCoreApplication::quit();
}
