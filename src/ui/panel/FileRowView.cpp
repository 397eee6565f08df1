// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/FileRowView.h"

#include "core/engine/EphemoraStore.h"
#include "core/text/DurationFormatter.h"
#include "core/text/Localized.h"
#include "ui/panel/ConfirmationView.h"
#include "ui/panel/ItemTimeView.h"
#include "ui/widgets/RowIconButton.h"

#include <QDateTime>
#include <QEvent>
#include <QLocale>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <cerrno>

using namespace Qt::Literals::StringLiterals;

FileRowView::FileRowView(EphemoraStore& store, QWidget* parent)
    : PanelRowView(parent)
    , m_store(store)
{
    addButton(Symbol::Timer, false);
    addButton(Symbol::LockOpen, false);
    addButton(Symbol::Xmark, false);
    addButton(Symbol::Trash, true);
    connect(button(TimerButton), &QAbstractButton::clicked, this, [this] { showTimeEditor(); });
    connect(button(LockButton), &QAbstractButton::clicked, this,
            [this] { m_store.toggleLock(m_item); });
    connect(button(RemoveButton), &QAbstractButton::clicked, this,
            [this] { m_store.removeFromList(m_item); });
    connect(button(DeleteButton), &QAbstractButton::clicked, this, [this] { deleteNow(); });
    updateButtons();
}

void FileRowView::setItem(const EphemoraItem& item, Timestamp now)
{
    const std::optional<FsResult> failure = m_store.disposals().failure(item.id);
    QString failureLine = failure ? failureText(*failure) : QString();
    if (item == m_item && now == m_now && failureLine == m_failure) {
        return;
    }
    const bool sameItem = item == m_item && failureLine == m_failure;
    m_item = item;
    m_now = now;
    m_remaining = currentRemainingText(m_now);
    m_failure = std::move(failureLine);
    m_failureLine = failure && failure->error ? u"\u26A0 "_s + failureReason(*failure) : QString();
    if (!sameItem) {
        updateButtons();
    }
    updateFace();
}

void FileRowView::updateFace()
{
    if (!m_failure.isEmpty()) {
        // The line is narrow: the reason after a warning sign; the tool tip and the screen
        // reader say it whole.
        setFace(m_item.path, m_item.displayName, m_failureLine, Tone::Failure);
    } else {
        setFace(m_item.path, m_item.displayName, m_remaining,
                m_item.locked ? Tone::Warning : Tone::Secondary);
    }
}

void FileRowView::setNow(Timestamp now)
{
    m_now = now;
    QString text = currentRemainingText(now);
    if (text != m_remaining) {
        m_remaining = std::move(text);
        // A failure shown there stays until the item changes.
        if (m_failure.isEmpty()) {
            setDetail(m_remaining, m_item.locked ? Tone::Warning : Tone::Secondary);
        }
    }
}

QString FileRowView::toolTipText() const
{
    const EphemoraSettings& settings = m_store.settings();
    QStringList lines;
    const std::optional<FsResult> failure = m_store.disposals().failure(m_item.id);
    if (failure && !failure->ok()) {
        lines.append(failureText(*failure));
    }
    lines.append(m_item.path);
    if (m_item.locked) {
        lines.append(tr("Locked: its time does not run out"));
    } else if (settings.pauseAllCountdowns && m_item.isExpired(m_now)) {
        lines.append(tr("Its time ran out during the pause: it goes %1 after the resume")
                         .arg(DurationFormatter::compact(settings.notifyBeforeMinutes)));
    } else {
        lines.append(timeIsUpText(m_item.expiresAt, m_now));
    }
    if (QString rule = ruleText(m_item, settings.fileTypeRules); !rule.isEmpty()) {
        lines.append(rule);
    }
    if (failure && !failure->ok()) {
        // The whole reason, as the log has it, for whoever wants to know more.
        lines.append(failure->message());
    }
    return lines.join(u'\n');
}

QString FileRowView::timeIsUpText(Timestamp at, Timestamp now)
{
    const QDateTime due = Timestamps::toDateTime(at).toLocalTime();
    const QDate today = Timestamps::toDateTime(now).toLocalTime().date();
    const QString clock = Localized::clockTime(due);
    const qint64 days = today.daysTo(due.date());
    if (days == 0) {
        return tr("Time is up at %1", "a clock time, such as 14:35").arg(clock);
    }
    const QLocale locale;
    if (days > 0 && days < 7) {
        return tr("Time is up on %1 at %2", "a day of the week, such as Saturday, and a clock time")
            .arg(locale.toString(due.date(), u"dddd"_s), clock);
    }
    return tr("Time is up on %1 at %2", "a date and a clock time")
        .arg(locale.toString(due.date(), QLocale::ShortFormat), clock);
}

QString FileRowView::ruleText(const EphemoraItem& item, const QList<EphemoraFileTypeRule>& rules)
{
    // The first enabled rule that lists the extension is the one adding uses.
    const auto rule = std::find_if(rules.cbegin(), rules.cend(), [&item](const auto& each) {
        return each.enabled && each.matches(item.path);
    });
    if (rule == rules.cend() || item.isDirectory()) {
        return {};
    }
    const qint64 given =
        std::chrono::duration_cast<std::chrono::minutes>(item.expiresAt - item.addedAt).count();
    if (given != rule->lifespanMinutes) {
        return {};
    }
    return tr("%1: rule for %2", "a lifespan, such as 30d, and the rule's extensions")
        .arg(DurationFormatter::compact(given), rule->extensions().join(u", "_s));
}

qint64 FileRowView::minutesLeft(const EphemoraItem& item, Timestamp now)
{
    const qint64 seconds =
        std::chrono::duration_cast<std::chrono::seconds>(item.expiresAt - now).count();
    return (std::max<qint64>(seconds, 0) + 59) / 60;
}

QString FileRowView::failureReason(const FsResult& failure)
{
    return Localized::failureReason(failure.error);
}

QString FileRowView::failureText(const FsResult& failure)
{
    if (failure.ok()) {
        return {};
    }
    return tr("Not removed: %1", "why an item's file is still there").arg(failureReason(failure));
}

QString FileRowView::statusText() const
{
    return m_failure.isEmpty() ? m_remaining : m_failure;
}

QString FileRowView::fittedDetail(const QFontMetrics& metrics, int width) const
{
    const bool countingDown =
        m_failure.isEmpty() && !m_item.locked && !m_store.settings().pauseAllCountdowns;
    if (!countingDown || metrics.horizontalAdvance(m_remaining) <= width) {
        return PanelRowView::fittedDetail(metrics, width);
    }
    const qint64 minutes = std::max<qint64>(minutesLeft(m_item, m_now), 1);
    // Whole hours, below what is left: a row never says there is more time than there is.
    const qint64 coarse = minutes >= 24 * 60 ? minutes / 60 * 60 : minutes;
    const QString duration = DurationFormatter::compact(coarse);
    for (const QString& shorter :
         {tr("%1 left", "the time left, such as 2h 5min").arg(duration), duration}) {
        if (metrics.horizontalAdvance(shorter) <= width) {
            return shorter;
        }
    }
    return metrics.elidedText(duration, Qt::ElideRight, width);
}

QString FileRowView::currentRemainingText(Timestamp now) const
{
    const EphemoraSettings& settings = m_store.settings();
    return remainingText(m_item, now, settings.pauseAllCountdowns, settings.notifyBeforeMinutes);
}

QString FileRowView::dueText(Timestamp at, Timestamp now)
{
    // The clock time alone only for today; the day's name within the week, else the date.
    const QDateTime due = Timestamps::toDateTime(at).toLocalTime();
    const QDate today = Timestamps::toDateTime(now).toLocalTime().date();
    const QString clock = Localized::clockTime(due);
    const qint64 days = today.daysTo(due.date());
    if (days == 0) {
        return clock;
    }
    const QLocale locale;
    if (days > 0 && days < 7) {
        return locale.toString(due.date(), u"ddd"_s) + u' ' + clock;
    }
    return locale.toString(due.date(), QLocale::ShortFormat) + u' ' + clock;
}

QString FileRowView::remainingText(const EphemoraItem& item, Timestamp now, bool paused,
                                   qint64 resumeLeadMinutes)
{
    if (item.locked) {
        return tr("locked");
    }
    // Short: the line is narrow. A clock time, since the countdown's clock goes on meanwhile.
    if (paused) {
        return item.isExpired(now)
                   ? tr("paused · resume +%1", "it goes this long after the resume: the "
                                               "warning's lead time, such as 5min")
                         .arg(DurationFormatter::compact(resumeLeadMinutes))
                   : tr("paused · due %1", "a clock time, such as 14:35 or Sat 14:35")
                         .arg(dueText(item.expiresAt, now));
    }
    const QString left = DurationFormatter::compact(std::max<qint64>(minutesLeft(item, now), 1));
    return tr("%1 left", "the time left, such as 2h 5min").arg(left);
}

void FileRowView::updateButtons()
{
    button(TimerButton)->setToolTip(tr("Change timer"));
    button(LockButton)->setSymbol(m_item.locked ? Symbol::LockFill : Symbol::LockOpen);
    button(LockButton)->setToolTip(m_item.locked ? tr("Unlock") : tr("Lock"));
    button(RemoveButton)->setToolTip(tr("Remove from list"));
    button(DeleteButton)->setToolTip(tr("Delete now"));
    // Icons only: a screen reader says what each does, and to which item.
    for (RowIconButton* each : buttons()) {
        each->setAccessibleName(each->toolTip());
        each->setAccessibleDescription(m_item.displayName);
    }
}

QMenu* FileRowView::createContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const EphemoraItem item = m_item;
    EphemoraStore* store = &m_store;
    const bool folder = item.isDirectory();
    DesktopServices* desktop = &m_store.desktop();
    menu->addAction(folder ? tr("Open folder") : tr("Open file"),
                    [desktop, item] { desktop->open(item.path); });
    menu->addAction(tr("Show in File Manager"), [desktop, item] { desktop->reveal(item.path); });
    menu->addSeparator();
    menu->addAction(folder ? tr("Copy folder path") : tr("Copy file path"),
                    [desktop, item] { desktop->copyText(item.path); });
    if (!folder) {
        menu->addAction(tr("Copy containing folder path"),
                        [desktop, item] { desktop->copyText(item.folderPath()); });
    }
    // The buttons' actions, for the keyboard.
    menu->addSeparator();
    QPointer<FileRowView> self(this);
    menu->addAction(tr("Change timer…"), this, [self] {
        if (self) {
            self->showTimeEditor();
        }
    });
    menu->addAction(item.locked ? tr("Unlock") : tr("Lock"),
                    [store, item] { store->toggleLock(item); });
    menu->addAction(tr("Remove from list"), [store, item] { store->removeFromList(item); });
    menu->addAction(tr("Delete now"), this, [self] {
        if (self) {
            self->deleteNow();
        }
    });
    return menu;
}

void FileRowView::activate()
{
    m_store.desktop().open(m_item.path);
}

ItemTimeView* FileRowView::showTimeEditor()
{
    auto* sheet = new ItemTimeView(m_item, m_store, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

ConfirmationView* FileRowView::deleteNow()
{
    const bool forGood = m_store.deleteNowIsForGood();
    if (!forGood && !m_item.locked) {
        m_store.deleteNow(m_item);
        return nullptr;
    }
    // Nothing could bring it back, or it was locked so that it stays: asked first. The row may
    // show another item by the time the answer comes.
    const EphemoraItem item = m_item;
    EphemoraStore* store = &m_store;
    const auto deleteIt = [store, item] { store->deleteNow(item); };
    if (!forGood) {
        return ConfirmationView::ask(
            this, tr("Delete locked “%1” now?").arg(item.displayName),
            m_store.settings().useRecoveryWindow
                ? tr("It is locked so that its time never runs out. Deleted now, it goes to the "
                     "Recovery folder.")
                : tr("It is locked so that its time never runs out. Deleted now, it goes to the "
                     "Trash."),
            tr("Delete"), deleteIt);
    }
    return ConfirmationView::ask(
        this, tr("Delete “%1” for good?").arg(item.displayName),
        item.isDirectory()
            ? tr("The folder and everything in it are deleted at once. Neither the Recovery "
                 "folder nor the Trash is in use, so this cannot be undone.")
            : tr("The file is deleted at once. Neither the Recovery folder nor the Trash is in "
                 "use, so this cannot be undone."),
        tr("Delete"), deleteIt);
}

bool FileRowView::event(QEvent* event)
{
    // Written when asked for: the day in it depends on the clock.
    if (event->type() == QEvent::ToolTip) {
        setToolTip(toolTipText());
    }
    return PanelRowView::event(event);
}

void FileRowView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        updateButtons();
        m_remaining = currentRemainingText(m_now);
        const std::optional<FsResult> failure = m_store.disposals().failure(m_item.id);
        m_failure = failure ? failureText(*failure) : QString();
        m_failureLine =
            failure && failure->error ? u"\u26A0 "_s + failureReason(*failure) : QString();
        updateFace();
    }
    PanelRowView::changeEvent(event);
}
