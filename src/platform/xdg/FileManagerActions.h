// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/FileManagerActionsService.h"

#include <QString>
#include <QStringList>

#include <sys/types.h>

// The Nautilus and Caja scripts, the Thunar custom action, the Nemo action, the Dolphin service
// menu and the libfm file-manager action, all running "ephemora -- PATH...", copied from the
// templates installed with the program. A file of another content under our name is left alone,
// and our action is merged into an existing uca.xml only when that file can be read safely.
// Nemo, Dolphin and libfm also read the system's data folders, where a package puts its copy.
class FileManagerActions final : public FileManagerActionsService {
public:
    static const QString nautilusScriptName;
    static const QString nautilusTemplateName;
    static const QString cajaTemplateName;
    static const QString thunarTemplateName;
    static const QString thunarUniqueId;

    // dataHome, configHome and dataDirs are the XDG base folders; templateDirectory holds the
    // templates.
    FileManagerActions(QString dataHome, QString configHome, QStringList dataDirs,
                       QString templateDirectory);

    // The installed templates: share/ephemora beside the program's bin folder, else ephemora in
    // the first of dataFolders (the XDG data home, then the data dirs) that holds them. Empty
    // when none does.
    static QString findTemplateDirectory(const QString& applicationDirectory,
                                         const QStringList& dataFolders);

    // The user's file that holds the action.
    QString targetPath(FileManager manager) const;
    QString nautilusScriptPath() const { return targetPath(FileManager::Nautilus); }
    QString cajaScriptPath() const { return targetPath(FileManager::Caja); }
    QString thunarActionsPath() const { return targetPath(FileManager::Thunar); }

    Outcome install(FileManager manager) override;
    Outcome installNautilusScript() { return install(FileManager::Nautilus); }
    Outcome installCajaScript() { return install(FileManager::Caja); }
    Outcome installThunarAction() { return install(FileManager::Thunar); }

    // uca.xml with our action added, or an empty string when the text cannot be merged safely.
    // Sets *alreadyPresent (and returns the text unchanged) when it holds our action or one
    // that runs ephemora.
    static QString mergeThunarAction(const QString& existing, const QString& action,
                                     bool* alreadyPresent);

private:
    // A copy of the template at target with the given permissions, unless a file of our name is
    // there already; a data folder's own copy (relative to it) counts as there too.
    Outcome installFile(const QString& templateName, const QString& target, mode_t mode,
                        const QString& inDataFolders = {});
    Outcome installThunar();

    QString m_dataHome;
    QString m_configHome;
    QStringList m_dataDirs;
    QString m_templateDirectory;
};
