// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// Tells the program's own data from the user's files: the data folder (as configured and as it
// resolves), what is inside it, any folder that holds it, and the root.
class OwnData {
public:
    // dataFolder as configured; it is resolved once, here.
    explicit OwnData(const QString& dataFolder);

    // path is taken as it stands (resolve it first).
    bool contains(const QString& path) const;

private:
    QStringList m_folders;
};
