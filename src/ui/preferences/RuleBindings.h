// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/engine/EphemoraStore.h"
#include "core/model/EphemoraSettings.h"
#include "core/storage/SettingsStore.h"

#include <QUuid>

#include <algorithm>
#include <optional>

// Edits of one rule addressed by its id, not its position, so an edit reaches the right rule
// while the list changes under the row that makes it.
namespace RuleBindings {

template <class Rule>
std::optional<Rule> find(const QList<Rule>& rules, const QUuid& id)
{
    const auto found =
        std::find_if(rules.begin(), rules.end(), [&id](const Rule& rule) { return rule.id == id; });
    if (found == rules.end()) {
        return std::nullopt;
    }
    return *found;
}

// A field of the settings, and one of their lists of rules.
template <class Field>
using SettingsField = Field EphemoraSettings::*;
template <class Rule>
using RuleListField = QList<Rule> EphemoraSettings::*;

// Applies the change to the first rule with this id in a copy of the settings and hands the
// whole copy to the store, which sanitizes it. A rule that has left the list is not written.
template <class Rule, class Change>
bool write(EphemoraStore& store, RuleListField<Rule> list, const QUuid& id, Change change)
{
    EphemoraSettings copy = store.settingsStore().settings();
    QList<Rule>& rules = copy.*list;
    const auto found =
        std::find_if(rules.begin(), rules.end(), [&id](const Rule& rule) { return rule.id == id; });
    if (found == rules.end()) {
        return false;
    }
    change(*found);
    store.settingsStore().update(copy);
    return true;
}

template <class Change>
bool writeFileRule(EphemoraStore& store, const QUuid& id, Change change)
{
    return write(store, &EphemoraSettings::fileTypeRules, id, change);
}

template <class Change>
bool writeFolderRule(EphemoraStore& store, const QUuid& id, Change change)
{
    return write(store, &EphemoraSettings::autoCleanFolders, id, change);
}

// The settings with one field replaced, passed through the store.
template <class Field>
void writeSetting(EphemoraStore& store, SettingsField<Field> field, Field value)
{
    EphemoraSettings copy = store.settingsStore().settings();
    copy.*field = value;
    store.settingsStore().update(copy);
}

} // namespace RuleBindings
