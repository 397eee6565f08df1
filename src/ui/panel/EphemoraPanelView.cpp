// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/EphemoraPanelView.h"

#include "core/engine/EphemoraStore.h"
#include "core/storage/SettingsStore.h"
#include "core/text/DurationFormatter.h"
#include "core/text/Localized.h"
#include "ui/panel/DropZoneView.h"
#include "ui/panel/HeaderButton.h"
#include "ui/panel/ItemListView.h"
#include "ui/panel/PanelTextButton.h"
#include "ui/panel/RecoveryView.h"
#include "ui/panel/UndoBar.h"
#include "ui/shell/StatusMenu.h"
#include "ui/shell/TrayToolTip.h"
#include "ui/style/UiStyle.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRadialGradient>
#include <QShortcut>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::Literals::StringLiterals;

EphemoraPanelView::EphemoraPanelView(EphemoraStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_model(&store.list())
    , m_theme(store.settingsStore().settings().theme)
{
    setFixedSize(contentSize);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(14);
    m_pages = new QStackedLayout;
    outer->addLayout(m_pages, 1);
    m_listPage = new QWidget(this);
    m_pages->addWidget(m_listPage);
    auto* stack = new QVBoxLayout(m_listPage);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);

    stack->addLayout(buildHeader());
    buildDropZone(stack);
    buildList(stack);

    m_recovery = new RecoveryView(store, this);
    m_pages->addWidget(m_recovery);
    connect(m_recovery, &RecoveryView::backRequested, this, &EphemoraPanelView::showList);

    // Made last, so that it comes last in the Tab order too: below the list it is shown under.
    outer->addWidget(buildUndoBar());
    followStore();

    m_list->setNow(store.now());
    refreshTexts();
}

QHBoxLayout* EphemoraPanelView::buildHeader()
{
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(u"Ephemora"_s, m_listPage);
    QFont titleFont = UiStyle::font(28, QFont::Bold);
    m_title->setFont(titleFont);
    header->addWidget(m_title, 0, Qt::AlignTop | Qt::AlignLeading);
    header->addStretch(1);
    // What expired and can still come back.
    m_recoveryButton = new HeaderButton(Symbol::ClockArrowCirclepath, m_listPage);
    connect(m_recoveryButton, &QAbstractButton::clicked, this, &EphemoraPanelView::showRecovery);
    header->addWidget(m_recoveryButton, 0, Qt::AlignTop);
    header->addSpacing(8);
    m_preferences = new HeaderButton(Symbol::Gearshape, m_listPage);
    connect(m_preferences, &QAbstractButton::clicked, this,
            &EphemoraPanelView::preferencesRequested);
    header->addWidget(m_preferences, 0, Qt::AlignTop);
    // The status menu's entries, also where no tray shows the icon and its menu.
    m_menuButton = new HeaderButton(Symbol::Menu, m_listPage);
    connect(m_menuButton, &QAbstractButton::clicked, this, [this] { openMenu(); });
    header->addSpacing(8);
    header->addWidget(m_menuButton, 0, Qt::AlignTop);
    return header;
}

void EphemoraPanelView::buildDropZone(QVBoxLayout* stack)
{
    m_dropZone = new DropZoneView(m_listPage);
    connect(m_dropZone, &DropZoneView::fileDropped, this, &EphemoraPanelView::addDroppedPath);
    connect(m_dropZone, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = createChooserMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_dropZone->mapToGlobal(m_dropZone->rect().center()));
    });
    stack->addWidget(m_dropZone);

    m_notice = new QLabel(m_listPage);
    m_notice->setWordWrap(true);
    m_notice->setFont(UiStyle::captionFont());
    m_notice->hide();
    stack->addWidget(m_notice);
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(std::chrono::seconds(8));
    connect(&m_noticeTimer, &QTimer::timeout, m_notice, &QWidget::hide);
    // Whichever way the path came (a drop, the dialog, the hot key, the command line).
    connect(&m_store.admission(), &ItemAdmission::ownDataRefused, this,
            [this] { showNotice(Localized::ownDataRefused()); });
    connect(&m_store, &EphemoraStore::changeTooLate, this, [this](const EphemoraItem& item) {
        showNotice(Localized::tooLateToChange(item.displayName));
    });
    // Its time is hours away; what will go wrong then is said now, until the next notice.
    connect(&m_store.disposals(), &DisposalRunner::cannotDisposeOfAdded, this,
            [this](const QStringList& names, const FsResult& why) {
                showNotice(
                    Localized::cannotDisposeOfAdded(names, Localized::failureReason(why.error)),
                    NoticeLife::Lasting);
            });
}

void EphemoraPanelView::buildList(QVBoxLayout* stack)
{
    auto* countLine = new QHBoxLayout;
    countLine->setContentsMargins(0, 0, 0, 0);
    m_count = new QLabel(m_listPage);
    m_count->setFont(UiStyle::font(14, QFont::Bold));
    countLine->addWidget(m_count, 1, Qt::AlignVCenter);
    // The way back from a pause, where the header says the countdowns are paused.
    m_resume = new PanelTextButton(false, m_listPage);
    connect(m_resume, &QAbstractButton::clicked, this, [this] {
        EphemoraSettings settings = m_store.settings();
        settings.pauseAllCountdowns = false;
        m_store.settingsStore().update(settings);
    });
    countLine->addWidget(m_resume, 0, Qt::AlignVCenter);
    stack->addLayout(countLine);

    m_list = new ItemListView(m_store, *m_model, m_listPage);
    stack->addWidget(m_list, 1);

    m_emptyBox = new QWidget(m_listPage);
    auto* emptyStack = new QVBoxLayout(m_emptyBox);
    emptyStack->setContentsMargins(0, 2 + 56, 0, 0);
    m_empty = new QLabel(m_emptyBox);
    m_empty->setFont(UiStyle::captionFont());
    m_empty->setForegroundRole(QPalette::PlaceholderText);
    m_empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_empty->setWordWrap(true);
    emptyStack->addWidget(m_empty);
    emptyStack->addStretch(1);
    stack->addWidget(m_emptyBox, 1);
}

UndoBar* EphemoraPanelView::buildUndoBar()
{
    m_undoBar = new UndoBar(m_store, this);
    // Only what the user does in the panel is offered back; the bar goes when the panel does.
    connect(&m_store, &EphemoraStore::undoAvailable, this, [this](const UndoAction& action) {
        if (isVisible()) {
            m_undoBar->offer(action);
        }
    });
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    undo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undo, &QShortcut::activated, this, [this] {
        if (m_undoBar->isOffering()) {
            m_undoBar->undo();
        }
    });
    return m_undoBar;
}

void EphemoraPanelView::followStore()
{
    const auto countChanged = [this] { refreshCount(); };
    connect(m_model, &QAbstractItemModel::rowsInserted, this, countChanged);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, countChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, countChanged);
    // A failure noted or cleared changes a row: counted again once per turn of the event loop.
    m_countSoon.setSingleShot(true);
    m_countSoon.setInterval(0);
    connect(&m_countSoon, &QTimer::timeout, this, countChanged);
    connect(m_model, &QAbstractItemModel::dataChanged, &m_countSoon, qOverload<>(&QTimer::start));
    connect(&m_store, &EphemoraStore::settingsChanged, this, &EphemoraPanelView::onSettingsChanged);

    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, &EphemoraPanelView::tick);
}

EphemoraPanelView::~EphemoraPanelView() = default;

QString EphemoraPanelView::headerText(qsizetype count)
{
    // Counted with the language's own plural rule. In English and Italian the forms are the
    // number, a space and the filePresent or filesPresent text.
    const int n = int(std::min<qsizetype>(count, std::numeric_limits<int>::max()));
    return tr("%n items present", "the list's header", n);
}

QString EphemoraPanelView::headerText() const
{
    return m_count->text();
}

void EphemoraPanelView::showItem(const QString& itemId)
{
    showList();
    m_list->scrollToRow(int(m_store.list().rowOfId(itemId)));
}

void EphemoraPanelView::showNotice(const QString& text, NoticeLife life)
{
    m_notice->setText(text);
    m_notice->show();
    if (life == NoticeLife::Passing) {
        m_noticeTimer.start();
    } else {
        m_noticeTimer.stop();
    }
}

void EphemoraPanelView::clearNotice()
{
    m_noticeTimer.stop();
    m_notice->hide();
}

QString EphemoraPanelView::noticeText() const
{
    return m_notice->isHidden() ? QString() : m_notice->text();
}

QString EphemoraPanelView::emptyText() const
{
    return m_empty->text();
}

bool EphemoraPanelView::isShowingEmptyText() const
{
    return !m_emptyBox->isHidden();
}

void EphemoraPanelView::setDrawsEdge(bool drawsEdge)
{
    if (drawsEdge != m_drawsEdge) {
        m_drawsEdge = drawsEdge;
        update();
    }
}

QColor EphemoraPanelView::edgeColor(const QPalette& palette)
{
    // Darker than a light window behind it, lighter than a dark one.
    return UiStyle::isDark(palette) ? UiStyle::withAlpha(Qt::white, 0.22)
                                    : UiStyle::withAlpha(Qt::black, 0.28);
}

std::array<double, 4> EphemoraPanelView::gradientOpacities(EphemoraTheme theme)
{
    if (theme == EphemoraTheme::Dark) {
        return {0.055, 0.045, 0.025, 0.12};
    }
    return {0.22, 0.1, 0.075, 0.005};
}

QMenu* EphemoraPanelView::openMenu()
{
    auto* menu = new StatusMenu(StatusMenu::Place::Panel, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &StatusMenu::preferencesRequested, this,
            &EphemoraPanelView::preferencesRequested);
    connect(menu, &StatusMenu::addFileManagerSelectionRequested, this,
            &EphemoraPanelView::addFileManagerSelectionRequested);
    connect(menu, &StatusMenu::openDataFolderRequested, this,
            &EphemoraPanelView::openDataFolderRequested);
    connect(menu, &StatusMenu::recoveryRequested, this, &EphemoraPanelView::showRecovery);
    connect(menu, &StatusMenu::quitRequested, this, &EphemoraPanelView::quitRequested);
    menu->followPause(m_store);
    menu->popup(m_menuButton->mapToGlobal(QPoint(m_menuButton->width(), m_menuButton->height())) -
                QPoint(menu->sizeHint().width(), 0));
    return menu;
}

void EphemoraPanelView::addDroppedPath(const QString& path)
{
    m_store.admission().addFiles({path}, std::nullopt, true);
}

void EphemoraPanelView::addChosenPaths(const QStringList& paths)
{
    if (!paths.isEmpty()) {
        m_store.admission().addFiles(paths, std::nullopt, true);
    }
}

QMenu* EphemoraPanelView::createChooserMenu(QWidget* parent)
{
    // The desktop's dialog picks files or a folder, not both at once, so both are offered.
    auto* menu = new QMenu(parent);
    menu->addAction(tr("Files…"), this, [this] { chooseFiles(); });
    menu->addAction(tr("Folder…"), this, [this] { chooseFolder(); });
    return menu;
}

QFileDialog* EphemoraPanelView::chooseFiles()
{
    auto* dialog = new QFileDialog(window(), tr("Add Files"), QDir::homePath());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    connect(dialog, &QFileDialog::filesSelected, this, &EphemoraPanelView::addChosenPaths);
    dialog->open();
    return dialog;
}

QFileDialog* EphemoraPanelView::chooseFolder()
{
    auto* dialog = new QFileDialog(window(), tr("Add Folder"), QDir::homePath());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    connect(dialog, &QFileDialog::filesSelected, this, &EphemoraPanelView::addChosenPaths);
    dialog->open();
    return dialog;
}

void EphemoraPanelView::refreshTexts()
{
    m_recoveryButton->setToolTip(Localized::recovery());
    m_recoveryButton->setAccessibleName(Localized::recovery());
    m_preferences->setToolTip(Localized::preferences());
    m_preferences->setAccessibleName(Localized::preferences());
    m_menuButton->setToolTip(tr("Menu"));
    m_menuButton->setAccessibleName(tr("Menu"));
    m_dropZone->setTexts(Localized::dropFiles(),
                         Localized::defaultExpiry() + u": "_s +
                             DurationFormatter::compact(
                                 m_store.settingsStore().settings().defaultExpirationMinutes));
    m_empty->setText(Localized::nothingHere());
    m_resume->setText(tr("Resume"));
    m_resume->setAccessibleName(tr("Resume countdowns"));
    refreshCount();
}

void EphemoraPanelView::refreshCount()
{
    m_countSoon.stop();
    const int count = m_model->rowCount();
    const bool paused = m_store.settings().pauseAllCountdowns;
    m_resume->setVisible(paused);
    QString text = headerText(count);
    const qsizetype failing = TrayToolTip::failingIds(m_store).size();
    if (failing > 0) {
        const int n = int(std::min<qsizetype>(failing, std::numeric_limits<int>::max()));
        text = tr("%1 · %n could not be removed", "the list's header", n).arg(text);
    }
    m_count->setText(
        paused ? tr("%1 · paused", "the list's header while countdowns are paused").arg(text)
               : text);
    m_list->setHidden(count == 0);
    m_emptyBox->setHidden(count != 0);
    // The rows take the room the large drop zone needs only while there are none.
    m_dropZone->setCompact(count != 0);
}

void EphemoraPanelView::onSettingsChanged()
{
    const EphemoraTheme theme = m_store.settingsStore().settings().theme;
    if (theme != m_theme) {
        m_theme = theme;
        if (isVisible()) {
            m_store.settingsStore().applyCurrentTheme();
        }
    }
    refreshTexts();
    // Paused or going on again: the rows' time lines say so.
    m_list->setNow(m_store.now());
    update();
}

void EphemoraPanelView::tick()
{
    const Timestamp now = m_store.now();
    m_list->setNow(now);
    m_recovery->setNow(now);
}

bool EphemoraPanelView::isShowingRecovery() const
{
    return m_pages->currentWidget() == m_recovery;
}

void EphemoraPanelView::showRecovery()
{
    if (isShowingRecovery()) {
        return;
    }
    m_recovery->setNow(m_store.now());
    m_pages->setCurrentWidget(m_recovery);
    // The focus was on the page that went; it goes where the new one starts.
    m_recovery->takeFocus();
}

void EphemoraPanelView::showList()
{
    if (!isShowingRecovery()) {
        return;
    }
    m_pages->setCurrentWidget(m_listPage);
    m_recoveryButton->setFocus(Qt::OtherFocusReason);
}

void EphemoraPanelView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_store.settingsStore().applyCurrentTheme();
    refreshTexts();
    tick();
    m_clock.start();
}

void EphemoraPanelView::hideEvent(QHideEvent* event)
{
    m_clock.stop();
    if (m_keptThroughHiding) {
        QWidget::hideEvent(event);
        return;
    }
    // Opened again, the panel starts from its list, with nothing left to undo.
    m_undoBar->dismiss();
    showList();
    QWidget::hideEvent(event);
}

void EphemoraPanelView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        refreshTexts();
    }
    QWidget::changeEvent(event);
}

void EphemoraPanelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    const QRectF bounds = rect();
    painter.fillRect(bounds, pal.color(QPalette::Window));

    const auto opacity = gradientOpacities(m_theme);
    QLinearGradient wash(bounds.topLeft(), bounds.bottomRight());
    wash.setColorAt(0.0, UiStyle::withAlpha(Qt::white, opacity[0]));
    wash.setColorAt(1.0 / 3, UiStyle::withAlpha(UiStyle::accent(pal), opacity[1]));
    wash.setColorAt(2.0 / 3, UiStyle::withAlpha(UiStyle::cyan(pal), opacity[2]));
    wash.setColorAt(1.0, UiStyle::withAlpha(Qt::black, opacity[3]));
    painter.setCompositionMode(QPainter::CompositionMode_SoftLight);
    painter.fillRect(bounds, wash);

    QRadialGradient glow(bounds.topLeft(), 330);
    glow.setColorAt(0, UiStyle::withAlpha(Qt::white, 0.16));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setCompositionMode(QPainter::CompositionMode_Screen);
    painter.fillRect(bounds, glow);

    if (m_drawsEdge) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QPen(edgeColor(pal), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
