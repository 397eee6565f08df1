// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/engine/UndoAction.h"
#include "core/files/FileSystem.h"

#include <QList>
#include <QTimer>
#include <QWidget>

#include <chrono>

class EphemoraStore;
class PanelTextButton;
class ElidedLabel;

// The bar at the bottom of the panel that offers Undo for a few seconds after Remove from list
// or Delete now. What comes while it is up joins what it offers: Undo takes it all back, the
// latest first, so that every item returns to its own place. An undo that fails says why. It
// stays while the pointer is on it or the focus in it, and its place is kept while it is
// hidden, so that neither its coming nor its going moves a row's button under the pointer.
class UndoBar : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds offerTime{8};

    explicit UndoBar(EphemoraStore& store, QWidget* parent = nullptr);

    // Shows the bar (again) for its full time, now offering this too.
    void offer(const UndoAction& action);
    // Takes back everything offered, and hides the bar.
    void undo();
    // Hides the bar; what it offered can no longer be taken back from here.
    void dismiss();

    bool isOffering() const { return !m_actions.isEmpty(); }
    QString text() const;
    PanelTextButton* undoButton() const { return m_undo; }
    // Runs while the bar is up; its timeout hides it.
    const QTimer& timer() const { return m_timer; }
    // How long the bar stays up (offerTime unless a test wants it shorter).
    void setOfferTime(std::chrono::milliseconds time) { m_timer.setInterval(time); }

    // "“report.pdf” moved to Recovery", "3 items removed from the list".
    static QString offerText(const QList<UndoAction>& actions);
    static QString failureText(const UndoAction& action, const FsResult& why);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pointer is on the bar or the focus in it: its time does not run out then.
    bool isHeld() const;
    void onTimeout();
    void letGo();
    void showText(const QString& text, const QString& name, bool offering);
    // Shows the text with its name cut in the middle as far as the room asks.
    void fitText();

    EphemoraStore& m_store;
    ElidedLabel* m_label;
    PanelTextButton* m_undo;
    QList<UndoAction> m_actions;
    QString m_text;
    // The name inside m_text, which gives way when the text is too long for the bar.
    QString m_name;
    QTimer m_timer;
    bool m_hovered = false;
};
