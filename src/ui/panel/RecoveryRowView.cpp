// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/RecoveryRowView.h"

#include "core/files/PathNames.h"
#include "core/text/DurationFormatter.h"
#include "ui/panel/ConfirmationView.h"
#include "ui/panel/FileRowView.h"
#include "ui/widgets/RowIconButton.h"

#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

RecoveryRowView::RecoveryRowView(QWidget* parent)
    : PanelRowView(parent)
{
    addButton(Symbol::ArrowUturnBackward, false);
    addButton(Symbol::FolderMagnifyingGlass, false);
    addButton(Symbol::Trash, true);
    connect(button(RestoreButton), &QAbstractButton::clicked, this, [this] { activate(); });
    connect(button(RevealButton), &QAbstractButton::clicked, this,
            [this] { emit revealRequested(m_record.recoveryPath); });
    connect(button(DeleteButton), &QAbstractButton::clicked, this, [this] { deleteNow(); });
    updateButtons();
}

void RecoveryRowView::setRecord(const EphemoraRecoveryItem& record, Timestamp now,
                                const std::optional<FsResult>& failure, Attempt attempt)
{
    const bool sameRecord = record == m_record;
    m_record = record;
    m_now = now;
    m_failureResult = failure;
    m_attempt = attempt;
    m_detail = detailText(record, now);
    m_failure = failure ? failureText(*failure, attempt) : QString();
    if (!sameRecord) {
        updateButtons();
    }
    // Where it goes back to, and the whole reason as the log has it.
    setToolTip(failure ? record.originalPath + u'\n' + failure->message() : record.originalPath);
    updateFace();
}

void RecoveryRowView::updateFace()
{
    // The icon of what is in the Recovery folder, which is still there to ask (a folder's).
    if (!m_failure.isEmpty()) {
        setFace(m_record.recoveryPath, m_record.displayName, m_failure, Tone::Failure);
    } else {
        setFace(m_record.recoveryPath, m_record.displayName, m_detail, Tone::Secondary);
    }
}

void RecoveryRowView::setNow(Timestamp now)
{
    m_now = now;
    QString text = detailText(m_record, now);
    if (text != m_detail) {
        m_detail = std::move(text);
        if (m_failure.isEmpty()) {
            setDetail(m_detail, Tone::Secondary);
        }
    }
}

QString RecoveryRowView::purgeText(const EphemoraRecoveryItem& record, Timestamp now)
{
    const qint64 seconds =
        std::chrono::duration_cast<std::chrono::seconds>(record.purgeAfter - now).count();
    qint64 minutes = std::max<qint64>((std::max<qint64>(seconds, 0) + 59) / 60, 1);
    // A purge hours away needs no minutes: the line stays still while the panel is open.
    if (minutes > 60) {
        minutes = (minutes + 59) / 60 * 60;
    }
    return tr("purged in %1", "the time until a Recovery record is deleted, such as 5h")
        .arg(DurationFormatter::compact(minutes));
}

QString RecoveryRowView::originFolder(const QString& originalPath)
{
    const QString folder = PathNames::parentPath(originalPath);
    const QString home = QDir::homePath();
    if (folder == home) {
        return u"~"_s;
    }
    if (home != u"/"_s && folder.startsWith(home + u'/')) {
        return u"~"_s + folder.mid(home.size());
    }
    return folder;
}

QString RecoveryRowView::detailText(const EphemoraRecoveryItem& record, Timestamp now)
{
    return detailText(originFolder(record.originalPath), record, now);
}

QString RecoveryRowView::detailText(const QString& folder, const EphemoraRecoveryItem& record,
                                    Timestamp now)
{
    return tr("%1 · %2", "the folder a Recovery record came from, then the purge time")
        .arg(folder, purgeText(record, now));
}

QString RecoveryRowView::fittedDetail(const QFontMetrics& metrics, int width) const
{
    if (!m_failure.isEmpty() || metrics.horizontalAdvance(m_detail) <= width) {
        return PanelRowView::fittedDetail(metrics, width);
    }
    const int room =
        std::max(0, width - metrics.horizontalAdvance(detailText(QString(), m_record, m_now)));
    // Whole folders from the end, as many as fit: "…/invoices/2026".
    const QStringList folders = originFolder(m_record.originalPath).split(u'/');
    QString shown = u"…/"_s + folders.last();
    for (qsizetype first = folders.size() - 2; first > 0; --first) {
        const QString longer = u"…/"_s + folders.mid(first).join(u'/');
        if (metrics.horizontalAdvance(longer) > room) {
            break;
        }
        shown = longer;
    }
    return detailText(metrics.elidedText(shown, Qt::ElideRight, room), m_record, m_now);
}

QString RecoveryRowView::failureText(const FsResult& failure, Attempt attempt)
{
    if (failure.ok()) {
        return {};
    }
    const QString reason = FileRowView::failureReason(failure);
    return attempt == Attempt::Delete ? tr("Could not delete: %1").arg(reason)
                                      : tr("Could not restore: %1").arg(reason);
}

void RecoveryRowView::updateButtons()
{
    button(RestoreButton)->setToolTip(tr("Restore"));
    button(RevealButton)->setToolTip(tr("Show in File Manager"));
    button(DeleteButton)->setToolTip(tr("Delete now"));
    for (RowIconButton* each : buttons()) {
        each->setAccessibleName(each->toolTip());
        each->setAccessibleDescription(m_record.displayName);
    }
}

QMenu* RecoveryRowView::createContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QPointer<RecoveryRowView> self(this);
    const EphemoraRecoveryItem record = m_record;
    // The row may show another record by the time an entry is chosen: each acts on this one.
    menu->addAction(tr("Restore"), this, [self, record] {
        if (self) {
            emit self->restoreRequested(record.id, false);
        }
    });
    // What it gets is said: a fresh countdown, not the time it had left (none, as a rule).
    const qint64 minutes = m_lifespanOf ? m_lifespanOf(record) : 0;
    const QString keepCounting =
        minutes > 0 ? restoreAndCountText(minutes) : tr("Restore onto the list");
    menu->addAction(keepCounting, this, [self, record] {
        if (self) {
            emit self->restoreRequested(record.id, true);
        }
    });
    menu->addAction(tr("Show in File Manager"), this, [self, record] {
        if (self) {
            emit self->revealRequested(record.recoveryPath);
        }
    });
    menu->addSeparator();
    menu->addAction(tr("Delete now…"), this, [self] {
        if (self) {
            self->deleteNow();
        }
    });
    return menu;
}

QString RecoveryRowView::restoreAndCountText(qint64 minutes)
{
    return tr("Restore with a new countdown of %1").arg(DurationFormatter::compact(minutes));
}

void RecoveryRowView::activate()
{
    emit restoreRequested(m_record.id, false);
}

ConfirmationView* RecoveryRowView::deleteNow()
{
    const QUuid id = m_record.id;
    QPointer<RecoveryRowView> self(this);
    return ConfirmationView::ask(
        this, tr("Delete “%1” for good?").arg(m_record.displayName),
        tr("It leaves the Recovery folder for good: it cannot be restored afterwards."),
        tr("Delete"), [self, id] {
            if (self) {
                emit self->deleteConfirmed(id);
            }
        });
}

void RecoveryRowView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        updateButtons();
        m_detail = detailText(m_record, m_now);
        m_failure = m_failureResult ? failureText(*m_failureResult, m_attempt) : QString();
        updateFace();
    }
    PanelRowView::changeEvent(event);
}
