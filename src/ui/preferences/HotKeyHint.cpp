// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/preferences/HotKeyHint.h"

#include "core/desktop/HotKeyStatus.h"
#include "core/text/Localized.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

HotKeyHint::HotKeyHint(HotKeyStatus* status, QWidget* parent)
    : QWidget(parent)
    , m_status(status)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    stack->addWidget(m_message);
    auto* line = new QHBoxLayout;
    m_command = new QLineEdit(commandForThisProgram(), this);
    m_command->setReadOnly(true);
    line->addWidget(m_command, 1);
    m_copy = new QPushButton(this);
    connect(m_copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_command->text()); });
    line->addWidget(m_copy);
    stack->addLayout(line);
    if (status) {
        connect(status, &HotKeyStatus::changed, this, &HotKeyHint::refresh);
    }
    refresh();
}

void HotKeyHint::refresh()
{
    m_message->setText(tr("No service of this desktop can take the hot key Super+Shift+Y. To add "
                          "the file manager's selection with a key, bind this command as a custom "
                          "shortcut in the desktop's keyboard settings:"));
    // Where the desktop's service answered, the hint says what it answered.
    switch (m_status ? m_status->refusal() : HotKeyStatus::Refusal::None) {
    case HotKeyStatus::Refusal::UserDeclined:
        m_message->setText(Localized::hotKeyDeclined());
        break;
    case HotKeyStatus::Refusal::ServiceRefused:
        m_message->setText(Localized::hotKeyRefused());
        break;
    case HotKeyStatus::Refusal::NotConfirmed:
        m_message->setText(Localized::hotKeyNotConfirmed());
        break;
    case HotKeyStatus::Refusal::None:
        break;
    }
    m_copy->setText(tr("Copy"));
    setVisible(m_status && m_status->state() == HotKeyStatus::State::Unavailable);
}

QString HotKeyHint::command(const QString& program, const QString& foundOnPath)
{
    const QString canonical = QFileInfo(program).canonicalFilePath();
    const bool byName = !foundOnPath.isEmpty() && !canonical.isEmpty() &&
                        QFileInfo(foundOnPath).canonicalFilePath() == canonical;
    QString name = byName ? QFileInfo(program).fileName() : program;
    static const QRegularExpression plain(u"^[A-Za-z0-9_./+-]+$"_s);
    if (!plain.match(name).hasMatch()) {
        name = u'\'' + QString(name).replace(u"'"_s, u"'\\''"_s) + u'\'';
    }
    return name + u" --add-selection"_s;
}

QString HotKeyHint::commandForThisProgram()
{
    const QString program = QCoreApplication::applicationFilePath();
    return command(program, QStandardPaths::findExecutable(QFileInfo(program).fileName()));
}
