// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

// Tells the program's own data, and the folders no countdown may ever take, from the user's
// files: the data folder (as configured and as it resolves), what is inside it, any folder that
// holds it, the home folder itself and the root. What is refused when it is added, dropped when
// a list names it, and refused again right before its file would be disposed of.
class OwnData {
public:
    // dataFolder as configured and home; both are resolved once, here.
    explicit OwnData(const QString& dataFolder, const QString& home = QDir::homePath());

    // path is taken as it stands (resolve it first).
    bool contains(const QString& path) const;

private:
    QStringList m_folders;
    QStringList m_homes;
};
