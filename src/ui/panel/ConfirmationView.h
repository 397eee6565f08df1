// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// The question asked before something that cannot be taken back: a title, a sentence, Cancel
// and a red button that does it. Cancel is the default button, so that Enter, like Escape,
// leaves everything as it was.
class ConfirmationView : public QDialog {
    Q_OBJECT
public:
    ConfirmationView(const QString& title, const QString& text, const QString& action,
                     QWidget* parent = nullptr);

    // Opens the question over parent's window, which it blocks until answered; confirmed runs
    // once the user says yes. The dialog deletes itself when closed.
    static ConfirmationView* ask(QWidget* parent, const QString& title, const QString& text,
                                 const QString& action, std::function<void()> confirmed);

    QString title() const;
    QString text() const;
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QLabel* m_title;
    QLabel* m_text;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
};
