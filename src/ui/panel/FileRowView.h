// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/files/FileSystem.h"
#include "core/model/EphemoraItem.h"
#include "core/model/EphemoraSettings.h"
#include "ui/panel/PanelRowView.h"

class ConfirmationView;
class EphemoraStore;
class ItemTimeView;

// One row of the item list: icon, name, time left, four buttons and a context menu.
class FileRowView : public PanelRowView {
    Q_OBJECT
public:
    enum Button { TimerButton, LockButton, RemoveButton, DeleteButton };

    explicit FileRowView(EphemoraStore& store, QWidget* parent = nullptr);

    void setItem(const EphemoraItem& item, Timestamp now);
    // Redraws the time left only when its text changes.
    void setNow(Timestamp now);
    const EphemoraItem& item() const { return m_item; }

    static qint64 minutesLeft(const EphemoraItem& item, Timestamp now);
    // While countdowns are paused the row gives the clock time it is due, which does not count
    // down; once due, how long after the resume it goes (the warning's lead time).
    static QString remainingText(const EphemoraItem& item, Timestamp now, bool paused = false,
                                 qint64 resumeLeadMinutes = 5);
    QString remainingText() const { return m_remaining; }
    // When an item is due, as a paused row says it: the clock time today ("14:35"), else with
    // the day ("Sat 14:35") or, beyond the week, the date.
    static QString dueText(Timestamp at, Timestamp now);
    // When time is up, as the tool tip says it: "Time is up at 14:35", with the day or the date
    // when it is not today.
    static QString timeIsUpText(Timestamp at, Timestamp now);
    // The file-type rule whose lifespan the item was given, as "30d: rule for .jpg, .png";
    // empty when none gave it (the default, a folder's, or a timer changed since).
    static QString ruleText(const EphemoraItem& item, const QList<EphemoraFileTypeRule>& rules);
    // The row's tool tip: the path, when time is up and what gave the lifespan.
    QString toolTipText() const;
    // Why the file could not be disposed of, in the row's words; empty when it could.
    static QString failureText(const FsResult& failure);
    QString failureText() const { return m_failure; }
    // The reason alone, short enough for a row's line, such as "no permission"; empty for a
    // success.
    static QString failureReason(const FsResult& failure);

    // Built for the item as it is now. It holds every action of the row, the buttons' too, so
    // that the keyboard reaches them all.
    QMenu* createContextMenu(QWidget* parent) override;
    // Opens the item.
    void activate() override;
    ItemTimeView* showTimeEditor();
    // Delete now: at once when the file can be had back (Recovery, Trash), else after asking;
    // returns the question when it asks.
    ConfirmationView* deleteNow();

    RowIconButton* button(Button which) const { return buttons().at(which); }
    // The line shows a failure's reason alone; a screen reader hears it whole.
    QString statusText() const override;

protected:
    // A time left too long for the line loses its smallest unit, then its word, before it is
    // cut: "1g 11h rimanenti", "1g 11h".
    QString fittedDetail(const QFontMetrics& metrics, int width) const override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateButtons();
    void updateFace();
    QString currentRemainingText(Timestamp now) const;

    EphemoraStore& m_store;
    EphemoraItem m_item;
    Timestamp m_now{};
    QString m_remaining;
    QString m_failure;
    QString m_failureLine;
};
