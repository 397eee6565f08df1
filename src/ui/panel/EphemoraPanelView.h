// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/EphemoraSettings.h"

#include <QTimer>
#include <QWidget>

class DropZoneView;
class EphemoraStore;
class ItemList;
class ItemListView;
class HeaderButton;
class PanelTextButton;
class QFileDialog;
class QHBoxLayout;
class QLabel;
class QMenu;
class QStackedLayout;
class QVBoxLayout;
class RecoveryView;
class UndoBar;

// The content of the panel under the tray icon, in two pages: first the title and the header's
// buttons (Recovery, Preferences, the menu), the drop zone, the number of items and the list;
// then the Recovery view. Below both, the Undo bar. Its one-second clock runs only while it is on
// screen.
class EphemoraPanelView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize contentSize{430, 560};

    explicit EphemoraPanelView(EphemoraStore& store, QWidget* parent = nullptr);
    ~EphemoraPanelView() override;

    // "N items present", in the plural form the count takes ("1 item present").
    static QString headerText(qsizetype count);
    QString headerText() const;
    QString emptyText() const;
    bool isShowingEmptyText() const;
    bool isClockRunning() const { return m_clock.isActive(); }
    // The passing message under the drop zone; empty when none is shown.
    QString noticeText() const;
    // A message under the drop zone; a passing one goes after a few seconds, a lasting one
    // stays until the next notice or clearNotice().
    enum class NoticeLife { Passing, Lasting };
    void showNotice(const QString& text, NoticeLife life = NoticeLife::Passing);
    void clearNotice();
    // While set, hiding the window is no closing (it is shown again at once, to be mapped anew):
    // the page, the Undo bar and the notice stay.
    void setKeptThroughHiding(bool kept) { m_keptThroughHiding = kept; }

    // A frameless panel draws its own thin edge, so that it stands out over a light window.
    void setDrawsEdge(bool drawsEdge);
    bool drawsEdge() const { return m_drawsEdge; }
    // The edge's colour on this palette.
    static QColor edgeColor(const QPalette& palette);

    // The colour opacities of the background gradient (white, accent, cyan, black), chosen by the
    // theme setting alone.
    static std::array<double, 4> gradientOpacities(EphemoraTheme theme);

    ItemList& model() const { return *m_model; }
    ItemListView* listView() const { return m_list; }
    DropZoneView* dropZone() const { return m_dropZone; }
    HeaderButton* preferencesButton() const { return m_preferences; }
    HeaderButton* menuButton() const { return m_menuButton; }
    HeaderButton* recoveryButton() const { return m_recoveryButton; }
    // Shown while countdowns are paused.
    PanelTextButton* resumeButton() const { return m_resume; }
    RecoveryView* recoveryView() const { return m_recovery; }
    UndoBar* undoBar() const { return m_undoBar; }

    // The pages. Hidden, the panel goes back to its list.
    void showRecovery();
    void showList();
    // The list, scrolled to the item (when it is listed).
    void showItem(const QString& itemId);
    bool isShowingRecovery() const;

    // The status menu's entries under the header's menu button, opened as a click on it does.
    QMenu* openMenu();

    // What a drop and the file dialog do with their locations.
    void addDroppedPath(const QString& path);
    void addChosenPaths(const QStringList& paths);

    // The menu a click on the drop zone offers: files, or a folder.
    QMenu* createChooserMenu(QWidget* parent);
    // The open dialogs that menu opens; each deletes itself when closed.
    QFileDialog* chooseFiles();
    QFileDialog* chooseFolder();

signals:
    void preferencesRequested();
    // The entries of the header's menu.
    void addFileManagerSelectionRequested();
    void openDataFolderRequested();
    void quitRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The steps of building the panel, from the top down; then what it follows in the store.
    QHBoxLayout* buildHeader();
    void buildDropZone(QVBoxLayout* stack);
    void buildList(QVBoxLayout* stack);
    UndoBar* buildUndoBar();
    void followStore();
    void refreshTexts();
    void refreshCount();
    void onSettingsChanged();
    void tick();

    EphemoraStore& m_store;
    ItemList* m_model;
    QStackedLayout* m_pages;
    QWidget* m_listPage;
    RecoveryView* m_recovery;
    UndoBar* m_undoBar;
    HeaderButton* m_recoveryButton;
    QLabel* m_title;
    HeaderButton* m_preferences;
    HeaderButton* m_menuButton;
    DropZoneView* m_dropZone;
    QLabel* m_count;
    PanelTextButton* m_resume;
    // A passing message under the drop zone, such as a refused path.
    QLabel* m_notice;
    QTimer m_noticeTimer;
    bool m_keptThroughHiding = false;
    ItemListView* m_list;
    QLabel* m_empty;
    QWidget* m_emptyBox;
    QTimer m_clock;
    QTimer m_countSoon;
    EphemoraTheme m_theme;
    bool m_drawsEdge = false;
};
