// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraSettings.h"
#include "core/model/Timestamp.h"

#include <QWidget>

class ConfirmationView;
class EphemoraStore;
class HeaderButton;
class PanelTextButton;
class QHBoxLayout;
class QLabel;
class RecoveryListView;

// The panel's second page: what the Recovery folder holds, newest first, each record with
// Restore, Show in File Manager and Delete now, and Restore All and Empty Recovery above the
// list. Empty, it says what the Recovery folder is and how long it keeps things.
class RecoveryView : public QWidget {
    Q_OBJECT
public:
    explicit RecoveryView(EphemoraStore& store, QWidget* parent = nullptr);

    void setNow(Timestamp now);

    // "3 items", in the plural form the count takes.
    static QString countText(qsizetype count);
    // "24 hours", "2 days".
    static QString retentionText(qint64 hours);
    // The line under the title while records are listed: how long they stay.
    static QString captionText(const EphemoraSettings& settings);
    // What the page says when the Recovery folder holds nothing.
    static QString emptyText(const EphemoraSettings& settings);

    // Where restored things went: "Restored “a.txt” to ~/Documents.", each named up to three
    // (one put beside its place "as “a-1.txt”"), the others counted. restored holds the
    // original path and the path it is back at, in the order they came back.
    static QString restoredText(const QList<std::pair<QString, QString>>& restored);
    // What the page says of the last restores; empty when nothing was restored since the last
    // request.
    QString restoredNotice() const;

    QString countText() const;
    QString captionText() const;
    QString emptyText() const;
    bool isShowingEmptyText() const;

    HeaderButton* backButton() const { return m_back; }
    PanelTextButton* restoreAllButton() const { return m_restoreAll; }
    PanelTextButton* emptyButton() const { return m_empty; }
    RecoveryListView* listView() const { return m_list; }

    // Empty Recovery: asks first, since nothing could bring the files back.
    ConfirmationView* confirmEmpty();
    // Where the focus goes when the page comes up: the list, or the back button without rows.
    void takeFocus();

signals:
    void backRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The steps of building the page, from the top down.
    QHBoxLayout* buildHeader();
    QHBoxLayout* buildActions();
    QWidget* buildEmptyBox();
    void refreshTexts();
    void refreshCount();

    EphemoraStore& m_store;
    HeaderButton* m_back;
    QLabel* m_title;
    QLabel* m_caption;
    QLabel* m_count;
    PanelTextButton* m_restoreAll;
    PanelTextButton* m_empty;
    RecoveryListView* m_list;
    QWidget* m_emptyBox;
    QLabel* m_emptyText;
    QLabel* m_restoredNotice;
    // Since the last request: from where, to where.
    QList<std::pair<QString, QString>> m_restored;
};
