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
struct CommandOption {
    CommandAction action;
    const char* name;
    const char* description;
    // The option's own value, the lifespan (--retime); none: it takes no value.
    const char* valueName = nullptr;
    bool takesFor = false; // a lifespan given with --for
    bool answersInJson = false;
};

constexpr std::array<CommandOption, 12> commandOptions{{
    {CommandAction::Add, "add",
     "Adds the PATHs with the lifespan --for gives, else with the file-type rules' or the "
     "default one, without starting Ephemora.",
     nullptr, true},
    {CommandAction::List, "list",
     "Lists the items: name, time left, expiry, locked and path (--json: for scripts).", nullptr,
     false, true},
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
     "scripts).",
     nullptr, false, true},
    {CommandAction::Recovery, "recovery",
     "Lists what the Recovery folder holds and where it came from (--json: for scripts).", nullptr,
     false, true},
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

// An option added to the parser as well.
QCommandLineOption added(QCommandLineParser& parser, const QCommandLineOption& option)
{
    parser.addOption(option);
    return option;
}

QCommandLineOption hidden(QCommandLineOption option)
{
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

QList<QCommandLineOption> addedCommandOptions(QCommandLineParser& parser)
{
    QList<QCommandLineOption> options;
    for (const CommandOption& option : commandOptions) {
        QCommandLineOption described(QLatin1String(option.name), QLatin1String(option.description));
        if (option.valueName) {
            described.setValueName(QLatin1String(option.valueName));
        }
        options.append(added(parser, described));
    }
    return options;
}

// Every option, added to the parser in the order --help lists them.
struct Options {
    explicit Options(QCommandLineParser& parser)
        : help(parser.addHelpOption())
        , version(parser.addVersionOption())
        // What the autostart entry runs: a tray that comes up slowly at login gets more time.
        , atLogin(added(parser, hidden(QCommandLineOption(
                                    QString::fromLatin1(AutostartEntry::loginOption).mid(2)))))
        , addSelection(added(
              parser,
              QCommandLineOption(
                  QLatin1String(SingleInstance::addSelectionAction),
                  u"Adds the file manager's selection, or the files copied to the clipboard, and "
                  u"shows the panel, as the hot key does. For desktops where no service can take "
                  u"the hot key: bind this command to a key in the desktop's keyboard settings."_s)))
        , commands(addedCommandOptions(parser))
        , forOption(added(parser, QCommandLineOption(u"for"_s,
                                                     u"With --add: the lifespan, such as 45m, 2h, "
                                                     u"3d, 1w or 1d12h (a minute to a year)."_s,
                                                     u"DURATION"_s)))
        , json(added(parser,
                     QCommandLineOption(u"json"_s, u"With --list, --recovery or --status: one JSON "
                                                   u"object for scripts, as the man page "
                                                   u"describes it."_s)))
    {
    }

    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption atLogin;
    QCommandLineOption addSelection;
    QList<QCommandLineOption> commands; // in the order of commandOptions
    QCommandLineOption forOption;
    QCommandLineOption json;
};

std::optional<Parsed> helpOrVersion(const QCommandLineParser& parser, const Options& options)
{
    Parsed parsed;
    if (parser.isSet(options.help) || parser.isSet(u"help-all"_s)) {
        parsed.outcome = Parsed::Outcome::Help;
        parsed.text = parser.helpText();
        return parsed;
    }
    if (parser.isSet(options.version)) {
        parsed.outcome = Parsed::Outcome::Version;
        parsed.text =
            QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion();
        return parsed;
    }
    return std::nullopt;
}

// The options for scripts given, in the order of commandOptions.
QList<const CommandOption*> chosenCommands(const QCommandLineParser& parser, const Options& options)
{
    QList<const CommandOption*> chosen;
    for (std::size_t i = 0; i < commandOptions.size(); ++i) {
        if (parser.isSet(options.commands.at(qsizetype(i)))) {
            chosen.append(&commandOptions.at(i));
        }
    }
    return chosen;
}

// The line for more than one of the actions, or none.
std::optional<QString> severalChosen(const QCommandLineParser& parser, const Options& options,
                                     const QList<const CommandOption*>& chosen)
{
    const bool addSelection = parser.isSet(options.addSelection);
    if (chosen.size() + (addSelection ? 1 : 0) < 2) {
        return std::nullopt;
    }
    QStringList names;
    if (addSelection) {
        names.append(u"--add-selection"_s);
    }
    for (const CommandOption* option : chosen) {
        names.append(optionName(option->name));
    }
    return QCoreApplication::translate("CommandLineOptions", "choose one of %1, not several")
        .arg(names.join(u", "_s));
}

// --for and --json where the action (none: the plain launch) does not take them.
QStringList misplacedModifiers(const QCommandLineParser& parser, const Options& options,
                               const CommandOption* chosen)
{
    QStringList problems;
    if (parser.isSet(options.forOption) && !(chosen && chosen->takesFor)) {
        problems.append(
            QCoreApplication::translate("CommandLineOptions", "--for goes with --add only"));
    }
    if (parser.isSet(options.json) && !(chosen && chosen->answersInJson)) {
        problems.append(QCoreApplication::translate(
            "CommandLineOptions", "--json goes with --list, --recovery or --status only"));
    }
    return problems;
}

Parsed launch(const QCommandLineParser& parser, const Options& options)
{
    Parsed parsed;
    parsed.paths = parser.positionalArguments();
    parsed.atLogin = parser.isSet(options.atLogin);
    parsed.addSelection = parser.isSet(options.addSelection);
    return parsed;
}

Parsed command(const CommandOption& chosen, const QCommandLineParser& parser,
               const Options& options, QStringList problems, const QString& currentFolder,
               const QStringList& notUtf8)
{
    Parsed parsed;
    parsed.outcome = Parsed::Outcome::Command;
    parsed.request.action = chosen.action;
    parsed.json = parser.isSet(options.json);
    if (chosen.takesFor && parser.isSet(options.forOption)) {
        parsed.request.minutes = lifespan(parser.value(options.forOption), problems);
    } else if (chosen.valueName) {
        parsed.request.minutes = lifespan(parser.value(QLatin1String(chosen.name)), problems);
    }
    const QStringList positional = parser.positionalArguments();
    const bool takesPaths = CommandActions::takesPaths(chosen.action);
    if (takesPaths && positional.isEmpty()) {
        problems.append(
            QCoreApplication::translate("CommandLineOptions", "%1 needs at least one PATH")
                .arg(optionName(chosen.name)));
    } else if (!takesPaths && !positional.isEmpty()) {
        problems.append(
            QCoreApplication::translate("CommandLineOptions", "%1 takes no PATH: \u201c%2\u201d")
                .arg(optionName(chosen.name), positional.constFirst()));
    }
    if (!problems.isEmpty()) {
        return usage(problems);
    }
    const CommandLine::Request read = CommandLine::readPaths(positional, currentFolder, notUtf8);
    parsed.request.paths = read.paths;
    parsed.refused = read.refused;
    return parsed;
}

} // namespace

Parsed parse(const QStringList& arguments, const QString& currentFolder, const QStringList& notUtf8)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Puts files and folders on a countdown. When an item's time is up, it goes where the "
        u"preferences' \"When time is up\" says: to the Recovery folder in Ephemora's data "
        u"folder (kept there for the retention set, then deleted for good), to the Trash, or it "
        u"is deleted for good. Locked items never expire. "
        u"Paths given without an option are added to the "
        u"running Ephemora, which is started when it is not running yet. The other options act "
        u"through the running Ephemora, or on its data folder when it is not running, and need "
        u"no display. Exit status: 0 done, 1 some PATHs were not found or refused, 2 a usage "
        u"error."_s);
    const Options options(parser);
    parser.addPositionalArgument(u"PATH"_s, u"Files or folders."_s, u"[PATH...]"_s);

    if (!parser.parse(arguments)) {
        return usage({parser.errorText()});
    }
    if (std::optional<Parsed> text = helpOrVersion(parser, options)) {
        return *text;
    }
    const QList<const CommandOption*> chosen = chosenCommands(parser, options);
    if (const std::optional<QString> several = severalChosen(parser, options, chosen)) {
        return usage({*several});
    }
    const CommandOption* action = chosen.isEmpty() ? nullptr : chosen.constFirst();
    const QStringList problems = misplacedModifiers(parser, options, action);
    if (!action) {
        return problems.isEmpty() ? launch(parser, options) : usage(problems);
    }
    return command(*action, parser, options, problems, currentFolder, notUtf8);
}

} // namespace CommandLineOptions
