// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// The per-user file-manager actions that no package can install: a Nautilus script and a Thunar
// custom action, both running "ephemora -- PATH...". They are copied from the templates
// installed with the program. A user's own file is never replaced: a script of another content
// under our name is left alone, and our action is merged into an existing uca.xml only when that
// file can be read safely.
class FileManagerActions {
public:
    enum class Outcome {
        Written,         // our file or entry is there now
        AlreadyPresent,  // it was there before; nothing written
        KeptUsersFile,   // a different file of the user's has our name; left as it was
        CannotMerge,     // uca.xml is there but cannot be read safely; nothing written
        MissingTemplate, // the installed templates were not found
        Failed,          // writing failed
    };

    static const QString nautilusScriptName;
    static const QString nautilusTemplateName;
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
    QString thunarActionsPath() const;

    Outcome installNautilusScript() const;
    Outcome installThunarAction() const;

    // uca.xml with our action added, or an empty string when the text cannot be merged safely.
    // Sets *alreadyPresent (and returns the text unchanged) when it holds our action or one
    // that runs ephemora.
    static QString mergeThunarAction(const QString& existing, const QString& action,
                                     bool* alreadyPresent);

private:
    QString m_dataHome;
    QString m_configHome;
    QString m_templateDirectory;
};
