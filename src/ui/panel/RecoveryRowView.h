// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/files/FileSystem.h"
#include "core/model/EphemoraRecoveryItem.h"
#include "ui/panel/PanelRowView.h"

#include <functional>

class ConfirmationView;

// One row of the Recovery view: icon, name, the folder it came from and the time until it is
// purged (or why its last restore or deletion failed), with Restore, Show in File Manager and
// Delete now. Its menu also offers a restore onto the list, on a new countdown. The row asks
// nothing of the store itself: the list it belongs to hears what it wants done.
class RecoveryRowView : public PanelRowView {
    Q_OBJECT
public:
    enum Button { RestoreButton, RevealButton, DeleteButton };
    // Which of the user's requests failed last, for the words of the failure.
    enum class Attempt { Restore, Delete };

    // The lifespan, in minutes, a record restored onto the list gets.
    using LifespanOf = std::function<qint64(const EphemoraRecoveryItem& record)>;

    explicit RecoveryRowView(QWidget* parent = nullptr);
    void setLifespanOf(LifespanOf lifespanOf) { m_lifespanOf = std::move(lifespanOf); }
    // The menu's entry that restores the record onto the list, with the countdown it gets.
    static QString restoreAndCountText(qint64 minutes);

    // failure: why the last attempt failed; none when it did not.
    void setRecord(const EphemoraRecoveryItem& record, Timestamp now,
                   const std::optional<FsResult>& failure, Attempt attempt);
    // Redraws the detail line only when its text changes.
    void setNow(Timestamp now);
    const EphemoraRecoveryItem& record() const { return m_record; }

    // "purged in 5h": minutes below an hour, whole hours (rounded up) above.
    static QString purgeText(const EphemoraRecoveryItem& record, Timestamp now);
    // The folder the record came from, the home folder written "~".
    static QString originFolder(const QString& originalPath);
    static QString detailText(const EphemoraRecoveryItem& record, Timestamp now);
    // The same with the folder given as it is to be shown.
    static QString detailText(const QString& folder, const EphemoraRecoveryItem& record,
                              Timestamp now);
    static QString failureText(const FsResult& failure, Attempt attempt);
    QString failureText() const { return m_failure; }

    QMenu* createContextMenu(QWidget* parent) override;
    // Restores the record.
    void activate() override;
    // Delete now asks first: nothing could bring the file back afterwards.
    ConfirmationView* deleteNow();

    RowIconButton* button(Button which) const { return buttons().at(which); }

signals:
    void restoreRequested(const QUuid& id, bool keepCounting);
    void revealRequested(const QString& recoveryPath);
    void deleteConfirmed(const QUuid& id);

protected:
    void changeEvent(QEvent* event) override;
    // The folder gives way from its start, so that its last folder and the purge time stay.
    QString fittedDetail(const QFontMetrics& metrics, int width) const override;

private:
    void updateButtons();
    void updateFace();

    EphemoraRecoveryItem m_record;
    Timestamp m_now{};
    std::optional<FsResult> m_failureResult;
    Attempt m_attempt = Attempt::Restore;
    QString m_detail;
    QString m_failure;
    LifespanOf m_lifespanOf;
};
