// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel/RecoveryView.h"

#include "core/engine/EphemoraStore.h"
#include "core/files/PathNames.h"
#include "core/storage/SettingsStore.h"
#include "core/text/Localized.h"
#include "ui/panel/ConfirmationView.h"
#include "ui/panel/HeaderButton.h"
#include "ui/panel/PanelTextButton.h"
#include "ui/panel/RecoveryListView.h"
#include "ui/style/UiStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

int clampedCount(qsizetype count)
{
    return int(std::min<qsizetype>(count, std::numeric_limits<int>::max()));
}

} // namespace

RecoveryView::RecoveryView(EphemoraStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    stack->addLayout(buildHeader());
    stack->addSpacing(10);
    m_caption = new QLabel(this);
    m_caption->setFont(UiStyle::captionFont());
    m_caption->setForegroundRole(QPalette::PlaceholderText);
    m_caption->setWordWrap(true);
    stack->addWidget(m_caption);
    stack->addSpacing(18);
    stack->addLayout(buildActions());
    stack->addSpacing(14);

    m_restoredNotice = new QLabel(this);
    m_restoredNotice->setFont(UiStyle::captionFont());
    m_restoredNotice->setWordWrap(true);
    m_restoredNotice->hide();
    stack->addWidget(m_restoredNotice);

    m_list = new RecoveryListView(store, this);
    stack->addWidget(m_list, 1);
    connect(m_list, &RecoveryListView::countChanged, this, &RecoveryView::refreshCount);
    connect(m_list, &RecoveryListView::restoresRequested, this, [this] {
        m_restored.clear();
        m_restoredNotice->hide();
    });
    connect(m_list, &RecoveryListView::restored, this,
            [this](const QString& originalPath, const QString& placedAt) {
                m_restored.append({originalPath, placedAt});
                m_restoredNotice->setText(restoredText(m_restored));
                m_restoredNotice->show();
            });
    stack->addWidget(buildEmptyBox(), 1);

    // Back, as in a browser.
    auto* back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, &RecoveryView::backRequested);

    connect(&store, &EphemoraStore::settingsChanged, this, &RecoveryView::refreshTexts);
    refreshTexts();
}

QHBoxLayout* RecoveryView::buildHeader()
{
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(12);
    m_back = new HeaderButton(Symbol::ChevronBackward, this);
    connect(m_back, &QAbstractButton::clicked, this, &RecoveryView::backRequested);
    header->addWidget(m_back, 0, Qt::AlignVCenter);
    m_title = new QLabel(this);
    m_title->setFont(UiStyle::font(28, QFont::Bold));
    header->addWidget(m_title, 1, Qt::AlignVCenter | Qt::AlignLeading);
    return header;
}

QHBoxLayout* RecoveryView::buildActions()
{
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    m_count = new QLabel(this);
    m_count->setFont(UiStyle::font(14, QFont::Bold));
    actions->addWidget(m_count, 1, Qt::AlignVCenter);
    m_restoreAll = new PanelTextButton(false, this);
    connect(m_restoreAll, &QAbstractButton::clicked, this, [this] { m_list->restoreAll(); });
    actions->addWidget(m_restoreAll, 0, Qt::AlignVCenter);
    m_empty = new PanelTextButton(true, this);
    connect(m_empty, &QAbstractButton::clicked, this, [this] { confirmEmpty(); });
    actions->addWidget(m_empty, 0, Qt::AlignVCenter);
    return actions;
}

QWidget* RecoveryView::buildEmptyBox()
{
    m_emptyBox = new QWidget(this);
    auto* emptyStack = new QVBoxLayout(m_emptyBox);
    emptyStack->setContentsMargins(8, 2 + 56, 8, 0);
    m_emptyText = new QLabel(m_emptyBox);
    m_emptyText->setFont(UiStyle::captionFont());
    m_emptyText->setForegroundRole(QPalette::PlaceholderText);
    m_emptyText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_emptyText->setWordWrap(true);
    emptyStack->addWidget(m_emptyText);
    emptyStack->addStretch(1);
    return m_emptyBox;
}

QString RecoveryView::countText(qsizetype count)
{
    return tr("%n items", "the Recovery list's header", clampedCount(count));
}

QString RecoveryView::retentionText(qint64 hours)
{
    if (hours >= 24 && hours % 24 == 0) {
        return tr("%n days", "how long Recovery keeps things", clampedCount(hours / 24));
    }
    return tr("%n hours", "how long Recovery keeps things", clampedCount(hours));
}

namespace {

// Said when expired items no longer come here; empty while they do.
QString elsewhereText(const EphemoraSettings& settings)
{
    if (settings.useRecoveryWindow) {
        return {};
    }
    return u" "_s + (settings.useTrash
                         ? RecoveryView::tr("Recovery is off: items whose time is up now go to "
                                            "the Trash.")
                         : RecoveryView::tr("Recovery is off: items whose time is up are now "
                                            "deleted for good."));
}

} // namespace

QString RecoveryView::captionText(const EphemoraSettings& settings)
{
    return tr("Kept for %1 after their time is up, then deleted for good.")
               .arg(retentionText(settings.recoveryRetentionHours)) +
           elsewhereText(settings);
}

QString RecoveryView::emptyText(const EphemoraSettings& settings)
{
    // Nothing comes here while the Recovery folder is not in use: no word of how long it keeps.
    if (!settings.useRecoveryWindow) {
        return settings.useTrash ? tr("Nothing here. The Recovery folder is not in use: when an "
                                      "item's time is up, it goes to the Trash.")
                                 : tr("Nothing here. The Recovery folder is not in use: when an "
                                      "item's time is up, it is deleted for good.");
    }
    return tr("Nothing here. When an item's time is up, Ephemora keeps it in the Recovery folder "
              "for %1, so that you can still restore it.")
        .arg(retentionText(settings.recoveryRetentionHours));
}

QString RecoveryView::restoredText(const QList<std::pair<QString, QString>>& restored)
{
    constexpr qsizetype named = 3;
    QStringList entries;
    for (qsizetype i = 0; i < std::min(named, restored.size()); ++i) {
        const auto& [originalPath, placedAt] = restored.at(i);
        const QString name = PathNames::lastComponent(originalPath);
        const QString placedName = PathNames::lastComponent(placedAt);
        const QString folder = RecoveryRowView::originFolder(placedAt);
        entries.append(placedName == name
                           ? tr("“%1” to %2", "where a restored item went").arg(name, folder)
                           : tr("“%1” to %2 as “%3”",
                                "where a restored item went, beside its place under a new name")
                                 .arg(name, folder, placedName));
    }
    QString list = entries.join(u"; "_s);
    if (restored.size() > named) {
        list = tr("%1; and %n more", "restored items", clampedCount(restored.size() - named))
                   .arg(list);
    }
    return tr("Restored %1.", "the list of restored items", clampedCount(restored.size()))
        .arg(list);
}

QString RecoveryView::restoredNotice() const
{
    return m_restoredNotice->isHidden() ? QString() : m_restoredNotice->text();
}

QString RecoveryView::countText() const
{
    return m_count->text();
}

QString RecoveryView::captionText() const
{
    return m_caption->isHidden() ? QString() : m_caption->text();
}

QString RecoveryView::emptyText() const
{
    return m_emptyText->text();
}

bool RecoveryView::isShowingEmptyText() const
{
    return !m_emptyBox->isHidden();
}

void RecoveryView::setNow(Timestamp now)
{
    m_list->setNow(now);
}

ConfirmationView* RecoveryView::confirmEmpty()
{
    const int count = m_list->count();
    if (count == 0) {
        return nullptr;
    }
    return ConfirmationView::ask(
        this, tr("Empty Recovery?"),
        tr("%n items will be deleted for good. This cannot be undone.", nullptr, count),
        tr("Empty Recovery"), [this] { m_list->deleteAll(); });
}

void RecoveryView::takeFocus()
{
    if (m_list->count() > 0) {
        m_list->setFocus(Qt::OtherFocusReason);
    } else {
        m_back->setFocus(Qt::OtherFocusReason);
    }
}

void RecoveryView::refreshTexts()
{
    m_title->setText(Localized::recovery());
    m_back->setToolTip(tr("Back"));
    m_back->setAccessibleName(tr("Back"));
    m_restoreAll->setText(tr("Restore All"));
    m_empty->setText(tr("Empty Recovery…"));
    const EphemoraSettings& settings = m_store.settings();
    m_caption->setText(captionText(settings));
    m_emptyText->setText(emptyText(settings));
    if (!m_restored.isEmpty()) {
        m_restoredNotice->setText(restoredText(m_restored));
    }
    refreshCount();
}

void RecoveryView::refreshCount()
{
    const int count = m_list->count();
    m_count->setText(countText(count));
    m_list->setHidden(count == 0);
    m_caption->setHidden(count == 0);
    m_emptyBox->setHidden(count != 0);
    m_restoreAll->setEnabled(count != 0);
    m_empty->setEnabled(count != 0);
}

void RecoveryView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        refreshTexts();
    }
    QWidget::changeEvent(event);
}
