// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/desktop/FileManagerActionsService.h"

#include <QString>
#include <QStringList>

// The Nautilus and Caja scripts and the Thunar custom action, all running "ephemora -- PATH...",
// copied from the templates installed with the program. A script of another content under our name
// is left alone, and our action is merged into an existing uca.xml only when that file can be read
// safely.
class FileManagerActions final : public FileManagerActionsService {
public:
    static const QString nautilusScriptName;
    static const QString nautilusTemplateName;
    static const QString cajaTemplateName;
    static const QString thunarTemplateName;
    static const QString thunarUniqueId;

    // dataHome and configHome are the XDG base folders; templateDirectory holds the templates.
    FileManagerActions(QString dataHome, QString configHome, QString templateDirectory);

    // The installed templates: share/ephemora beside the program's bin folder, else ephemora in
    // the first of dataFolders (the XDG data home, then the data dirs) that holds them. Empty
    // when none does.
    static QString findTemplateDirectory(const QString& applicationDirectory,
                                         const QStringList& dataFolders);

    QString nautilusScriptPath() const;
    QString cajaScriptPath() const;
    QString thunarActionsPath() const;

    Outcome installNautilusScript() override;
    Outcome installThunarAction() override;
    // Caja's scripts folder, like Nautilus's; the preferences do not offer it yet.
    Outcome installCajaScript();

    // uca.xml with our action added, or an empty string when the text cannot be merged safely.
    // Sets *alreadyPresent (and returns the text unchanged) when it holds our action or one
    // that runs ephemora.
    static QString mergeThunarAction(const QString& existing, const QString& action,
                                     bool* alreadyPresent);

private:
    // A script from the template into target, executable: the file managers list only those.
    Outcome installScript(const QString& templateName, const QString& target);

    QString m_dataHome;
    QString m_configHome;
    QString m_templateDirectory;
};
