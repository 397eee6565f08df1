// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/CommandLineOptions.h"

#include "core/text/DurationParser.h"
#include "platform/dbus/SingleInstance.h"
#include "platform/xdg/AutostartEntry.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace CommandLineOptions {

namespace {

// The help texts stay in English, as Qt's own part of --help does; what goes wrong is said in
// the user's language.
struct ScriptOption {
    CommandAction action;
    const char* name;
    const char* description;
    const char* valueName = nullptr;
};

constexpr std::array<ScriptOption, 12> scriptOptions{{
    {CommandAction::Add, "add",
     "Adds the PATHs with the lifespan --for gives, else with the file-type rules' or the "
     "default one, without starting Ephemora."},
    {CommandAction::List, "list",
     "Lists the items: name, time left, expiry, locked and path (--json: for scripts)."},
    {CommandAction::Lock, "lock", "Locks the listed PATHs: they do not expire while locked."},
    {CommandAction::Unlock, "unlock", "Unlocks the listed PATHs."},
    {CommandAction::Retime, "retime",
     "Gives the listed PATHs a new countdown of DURATION from now.", "DURATION"},
    {CommandAction::Remove, "remove",
     "Takes the listed PATHs off the list; their files stay where they are."},
    {CommandAction::DeleteNow, "delete-now",
     "Disposes of the listed PATHs at once, as the panel's Delete now does: into the Recovery "
     "folder, the Trash or for good, as the preferences say."},
    {CommandAction::Pause, "pause", "Pauses every countdown."},
    {CommandAction::Resume, "resume", "Resumes the countdowns."},
    {CommandAction::Status, "status",
     "Tells whether Ephemora is running and paused, the counts and the next expiry (--json: for "
     "scripts)."},
    {CommandAction::Recovery, "recovery",
     "Lists what the Recovery folder holds and where it came from (--json: for scripts)."},
    {CommandAction::Restore, "restore",
     "Puts back from the Recovery folder what came from each PATH (or lies at it)."},
}};

QString optionName(const char* name)
{
    return u"--"_s + QLatin1String(name);
}

QString usageLine(const QString& problem)
{
    return QCoreApplication::translate("CommandLineOptions", "ephemora: %1").arg(problem);
}

Parsed usage(const QStringList& problems)
{
    Parsed parsed;
    parsed.outcome = Parsed::Outcome::Usage;
    QStringList lines;
    for (const QString& problem : problems) {
        lines.append(usageLine(problem));
    }
    lines.append(QCoreApplication::translate("CommandLineOptions",
                                             "Try “ephemora --help” for the options."));
    parsed.text = lines.join(u'\n');
    return parsed;
}

// A lifespan as written; empty with the problem line when it is not one.
std::optional<qint64> lifespan(const QString& text, QStringList& problems)
{
    const DurationParser::Result result = DurationParser::parse(text);
    switch (result.problem) {
    case DurationParser::Result::Problem::None:
        return result.minutes;
    case DurationParser::Result::Problem::OutOfRange:
        problems.append(
            QCoreApplication::translate("CommandLineOptions",
                                        "\u201c%1\u201d is not within one minute and a year")
                .arg(text));
        return std::nullopt;
    case DurationParser::Result::Problem::Malformed:
        break;
    }
    problems.append(QCoreApplication::translate(
                        "CommandLineOptions",
                        "\u201c%1\u201d is not a duration: write it as 45m, 2h, 3d, 1w or 1d12h")
                        .arg(text));
    return std::nullopt;
}

} // namespace

Parsed parse(const QStringList& arguments, const QString& currentFolder, const QStringList& notUtf8)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Puts files and folders on a countdown. Paths given without an option are added to the "
        u"running Ephemora, which is started when it is not running yet. The other options act "
        u"through the running Ephemora, or on its data folder when it is not running, and need "
        u"no display. Exit status: 0 done, 1 some PATHs were not found or refused, 2 a usage "
        u"error."_s);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // What the autostart entry runs: a tray that comes up slowly at login gets more time.
    QCommandLineOption atLogin(QString::fromLatin1(AutostartEntry::loginOption).mid(2));
    atLogin.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(atLogin);
    const QCommandLineOption addSelection(
        QLatin1String(SingleInstance::addSelectionAction),
        u"Adds the file manager's selection, or the files copied to the clipboard, and shows "
        u"the panel, as the hot key does. For desktops where no service can take the hot key: "
        u"bind this command to a key in the desktop's keyboard settings."_s);
    parser.addOption(addSelection);

    QList<QCommandLineOption> actions;
    for (const ScriptOption& option : scriptOptions) {
        QCommandLineOption described(QLatin1String(option.name), QLatin1String(option.description));
        if (option.valueName) {
            described.setValueName(QLatin1String(option.valueName));
        }
        actions.append(described);
        parser.addOption(described);
    }
    const QCommandLineOption forOption(
        u"for"_s,
        u"With --add: the lifespan, such as 45m, 2h, 3d, 1w or 1d12h (a minute to a year)."_s,
        u"DURATION"_s);
    parser.addOption(forOption);
    const QCommandLineOption json(
        u"json"_s,
        u"With --list, --recovery or --status: one JSON object for scripts, as the man page "
        u"describes it."_s);
    parser.addOption(json);
    parser.addPositionalArgument(u"PATH"_s, u"Files or folders."_s, u"[PATH...]"_s);

    if (!parser.parse(arguments)) {
        return usage({parser.errorText()});
    }
    if (parser.isSet(help) || parser.isSet(u"help-all"_s)) {
        Parsed parsed;
        parsed.outcome = Parsed::Outcome::Help;
        parsed.text = parser.helpText();
        return parsed;
    }
    if (parser.isSet(version)) {
        Parsed parsed;
        parsed.outcome = Parsed::Outcome::Version;
        parsed.text =
            QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion();
        return parsed;
    }

    QStringList chosen;
    std::optional<CommandAction> action;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        if (parser.isSet(actions.at(i))) {
            chosen.append(optionName(scriptOptions.at(std::size_t(i)).name));
            action = scriptOptions.at(std::size_t(i)).action;
        }
    }
    const QStringList positional = parser.positionalArguments();
    QStringList problems;
    if (chosen.size() > 1 || (!chosen.isEmpty() && parser.isSet(addSelection))) {
        if (parser.isSet(addSelection)) {
            chosen.prepend(u"--add-selection"_s);
        }
        problems.append(
            QCoreApplication::translate("CommandLineOptions", "choose one of %1, not several")
                .arg(chosen.join(u", "_s)));
        return usage(problems);
    }
    if (parser.isSet(forOption) && action != CommandAction::Add) {
        problems.append(
            QCoreApplication::translate("CommandLineOptions", "--for goes with --add only"));
    }
    const bool answersInJson = action == CommandAction::List || action == CommandAction::Recovery ||
                               action == CommandAction::Status;
    if (parser.isSet(json) && !answersInJson) {
        problems.append(QCoreApplication::translate(
            "CommandLineOptions", "--json goes with --list, --recovery or --status only"));
    }
    if (!action) {
        if (!problems.isEmpty()) {
            return usage(problems);
        }
        Parsed parsed;
        parsed.paths = positional;
        parsed.atLogin = parser.isSet(atLogin);
        parsed.addSelection = parser.isSet(addSelection);
        return parsed;
    }

    Parsed parsed;
    parsed.outcome = Parsed::Outcome::Script;
    parsed.request.action = *action;
    parsed.json = parser.isSet(json);
    if (*action == CommandAction::Add && parser.isSet(forOption)) {
        parsed.request.minutes = lifespan(parser.value(forOption), problems);
    } else if (*action == CommandAction::Retime) {
        parsed.request.minutes = lifespan(parser.value(u"retime"_s), problems);
    }
    if (CommandActions::takesPaths(*action) && positional.isEmpty()) {
        problems.append(
            QCoreApplication::translate("CommandLineOptions", "%1 needs at least one PATH")
                .arg(chosen.constFirst()));
    } else if (!CommandActions::takesPaths(*action) && !positional.isEmpty()) {
        problems.append(
            QCoreApplication::translate("CommandLineOptions", "%1 takes no PATH: \u201c%2\u201d")
                .arg(chosen.constFirst(), positional.constFirst()));
    }
    if (!problems.isEmpty()) {
        return usage(problems);
    }
    const CommandLine::Request read = CommandLine::readPaths(positional, currentFolder, notUtf8);
    parsed.request.paths = read.paths;
    parsed.refused = read.refused;
    return parsed;
}

} // namespace CommandLineOptions
