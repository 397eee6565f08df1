// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/xdg/AutostartEntry.h"
#include "platform/xdg/FileManagerActions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

using Outcome = FileManagerActions::Outcome;
using FileManager = FileManagerActions::FileManager;

namespace {

const QString templates = QStringLiteral(EPHEMORA_FIXTURES_DIR "/../../data/file-manager");
const QString appId = u"io.github.ephemora.Ephemora"_s;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString& path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// The unique ids and commands of the actions in a uca.xml, in order; empty when not well formed.
QStringList thunarActions(const QByteArray& xml)
{
    QStringList actions;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            (reader.name() == u"unique-id"_s || reader.name() == u"command"_s)) {
            actions.append(reader.readElementText());
        }
    }
    return reader.hasError() ? QStringList{u"<malformed>"_s} : actions;
}

// The XDG base folders of a fake home.
struct Home {
    QTemporaryDir dir;
    QString data() const { return dir.path() + u"/data"_s; }
    QString config() const { return dir.path() + u"/config"_s; }
    // A system data folder.
    QString system() const { return dir.path() + u"/system"_s; }
    FileManagerActions actions(const QString& templateDirectory = templates) const
    {
        return FileManagerActions(data(), config(), {system()}, templateDirectory);
    }
};

const QByteArray userActions = R"(<?xml version="1.0" encoding="UTF-8"?>
<actions>
<action>
	<icon>utilities-terminal</icon>
	<name>Open Terminal Here</name>
	<unique-id>1400000000000000-1</unique-id>
	<command>exo-open --working-directory %f --launch TerminalEmulator</command>
	<description>Example for a custom action</description>
	<patterns>*</patterns>
	<startup-notify/>
	<directories/>
</action>
</actions>
)";

} // namespace

class DesktopIntegrationTest : public QObject {
    Q_OBJECT

private slots:
    void autostartIsTheEntrysPresence()
    {
        Home home;
        AutostartEntry entry(home.config(), appId, u"/opt/My Apps/bin/ephemora"_s);
        QCOMPARE(entry.path(), home.config() + u"/autostart/io.github.ephemora.Ephemora.desktop"_s);
        QVERIFY(!entry.isEnabled());
        QVERIFY(entry.disable());

        QVERIFY(entry.enable());
        QVERIFY(entry.isEnabled());
        QCOMPARE(modeOf(entry.path()), mode_t(0644));
        // Base folders that were missing are made private.
        QCOMPARE(modeOf(home.config()), mode_t(0700));
        const QByteArray text = readFile(entry.path());
        // Started at login, the program gives a slow tray more time.
        QVERIFY(text.contains("\nExec=\"/opt/My Apps/bin/ephemora\" --autostart\n"));

        const QString validator = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
        if (!validator.isEmpty()) {
            QProcess process;
            process.start(validator, {entry.path()});
            QVERIFY(process.waitForFinished());
            QVERIFY2(process.exitCode() == 0, process.readAllStandardOutput().constData());
        }

        QVERIFY(entry.disable());
        QVERIFY(!entry.isEnabled());
        QVERIFY(!QFileInfo::exists(entry.path()));
    }

    void autostartKeepsAnEntryAlreadyThere()
    {
        Home home;
        AutostartEntry entry(home.config(), appId, u"/usr/bin/ephemora"_s);
        const QByteArray own = "[Desktop Entry]\nType=Application\nName=Mine\nExec=ephemora\n";
        QVERIFY(writeFile(entry.path(), own));
        QVERIFY(entry.isEnabled());
        QVERIFY(entry.enable());
        QCOMPARE(readFile(entry.path()), own);
    }

    void execArgumentQuotes_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << u"/usr/bin/ephemora"_s << u"/usr/bin/ephemora"_s;
        QTest::newRow("space") << u"/opt/a b/ephemora"_s << u"\"/opt/a b/ephemora\""_s;
        // Inside quotes ", `, $ and \ take a backslash, and the string escape doubles it again.
        QTest::newRow("specials") << u"/x/\"$`\\"_s << u"\"/x/\\\\\"\\\\$\\\\`\\\\\\\\\""_s;
        QTest::newRow("percent") << u"/x/100%"_s << u"/x/100%%"_s;
        QTest::newRow("percent quoted") << u"/x y/%f"_s << u"\"/x y/%%f\""_s;
    }

    void execArgumentQuotes()
    {
        QFETCH(QString, argument);
        QFETCH(QString, exec);
        QCOMPARE(AutostartEntry::execArgument(argument), exec);
    }

    void autostartFallsBackToTheProgramName_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("empty") << QString();
        QTest::newRow("relative") << u"build/ephemora"_s;
        QTest::newRow("new line") << u"/tmp/a\nb/ephemora"_s;
    }

    void autostartFallsBackToTheProgramName()
    {
        QFETCH(QString, program);
        QVERIFY(
            AutostartEntry::entryText(program, appId).contains(u"\nExec=ephemora --autostart\n"_s));
    }

    void nautilusScriptIsWrittenOnceAndExecutable()
    {
        Home home;
        FileManagerActions actions = home.actions();
        QCOMPARE(actions.installNautilusScript(), Outcome::Written);
        const QString path = home.data() + u"/nautilus/scripts/Add to Ephemora"_s;
        QCOMPARE(actions.nautilusScriptPath(), path);
        QCOMPARE(readFile(path), readFile(templates + u"/nautilus-script"_s));
        QCOMPARE(modeOf(path), mode_t(0755));
        QCOMPARE(actions.installNautilusScript(), Outcome::AlreadyPresent);
    }

    void nautilusScriptNeverReplacesTheUsersFile()
    {
        Home home;
        FileManagerActions actions = home.actions();
        QVERIFY(writeFile(actions.nautilusScriptPath(), "#!/bin/sh\necho mine\n"));
        QCOMPARE(actions.installNautilusScript(), Outcome::KeptUsersFile);
        QCOMPARE(readFile(actions.nautilusScriptPath()), "#!/bin/sh\necho mine\n");

        // A link with our name, even to an identical script, belongs to the user.
        QVERIFY(QFile::remove(actions.nautilusScriptPath()));
        QVERIFY(QFile::link(templates + u"/nautilus-script"_s, actions.nautilusScriptPath()));
        QCOMPARE(actions.installNautilusScript(), Outcome::KeptUsersFile);
        QVERIFY(QFileInfo(actions.nautilusScriptPath()).isSymLink());
    }

    // The script hands every selected path, spaces and all, to the program as one argument.
    void nautilusScriptPassesTheSelection_data()
    {
        QTest::addColumn<QString>("paths");
        QTest::addColumn<QString>("uris");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("passed");
        // Nautilus sets both variables for local files: a line break in a name splits the
        // paths' list into other files' names, never the list of URIs.
        QTest::newRow("plain names, spaces, a star, a dash")
            << u"/home/u/My Report.pdf\n/home/u/*\n/home/u/-dash\n"_s
            << u"file:///home/u/My%20Report.pdf\nfile:///home/u/*\nfile:///home/u/-dash\n"_s
            << QStringList{u"ignored"_s}
            << QByteArray("[--][file:///home/u/My%20Report.pdf][file:///home/u/*]"
                          "[file:///home/u/-dash]");
        QTest::newRow("a name holding a line break")
            << u"/home/u/new\nline.txt\n"_s << u"file:///home/u/new%0Aline.txt\n"_s
            << QStringList{u"new\nline.txt"_s} << QByteArray("[--][file:///home/u/new%0Aline.txt]");
        QTest::newRow("no URIs: the arguments")
            << QString() << QString() << QStringList{u"new\nline.txt"_s, u"sftp://host/x"_s}
            << QByteArray("[--][new\nline.txt][sftp://host/x]");
    }

    void nautilusScriptPassesTheSelection()
    {
        QFETCH(QString, paths);
        QFETCH(QString, uris);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, passed);
        Home home;
        const QString bin = home.dir.path() + u"/bin"_s;
        const QString argsFile = home.dir.path() + u"/args"_s;
        QVERIFY(
            writeFile(bin + u"/ephemora"_s,
                      "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$ARGS\"\n"));
        QVERIFY(QFile::setPermissions(bin + u"/ephemora"_s,
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PATH"_s, bin + u':' + environment.value(u"PATH"_s));
        environment.insert(u"ARGS"_s, argsFile);
        environment.remove(u"NAUTILUS_SCRIPT_SELECTED_FILE_PATHS"_s);
        environment.remove(u"NAUTILUS_SCRIPT_SELECTED_URIS"_s);
        if (!paths.isEmpty()) {
            environment.insert(u"NAUTILUS_SCRIPT_SELECTED_FILE_PATHS"_s, paths);
            environment.insert(u"NAUTILUS_SCRIPT_SELECTED_URIS"_s, uris);
        }
        process.setProcessEnvironment(environment);
        process.start(u"/bin/sh"_s, QStringList{templates + u"/nautilus-script"_s} + arguments);
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(readFile(argsFile), passed);
    }

    // Ephemora is there to be picked by hand ("Open With"), never the opener of a type by itself:
    // opening a folder would put it on a countdown.
    void desktopEntryIsNoTypesDefaultOpener()
    {
        const QString xdgMime = QStandardPaths::findExecutable(u"xdg-mime"_s);
        if (xdgMime.isEmpty()) {
            QSKIP("xdg-mime is not installed");
        }
        Home home;
        const QString applications = home.dir.path() + u"/data/applications"_s;
        QVERIFY(QDir().mkpath(applications));
        const QString entry = appId + u".desktop"_s;
        QVERIFY(QFile::copy(templates + u"/../"_s + entry, applications + u'/' + entry));
        const QString database = QStandardPaths::findExecutable(u"update-desktop-database"_s);
        if (!database.isEmpty()) {
            QCOMPARE(QProcess::execute(database, {applications}), 0);
        }
        QProcessEnvironment environment;
        environment.insert(u"PATH"_s, QProcessEnvironment::systemEnvironment().value(u"PATH"_s));
        environment.insert(u"HOME"_s, home.dir.path());
        environment.insert(u"XDG_DATA_HOME"_s, home.dir.path() + u"/data"_s);
        environment.insert(u"XDG_DATA_DIRS"_s, home.dir.path() + u"/none"_s);
        environment.insert(u"XDG_CONFIG_HOME"_s, home.config());
        environment.insert(u"XDG_CONFIG_DIRS"_s, home.dir.path() + u"/none"_s);
        for (const QString& type :
             {u"inode/directory"_s, u"application/octet-stream"_s, u"text/plain"_s}) {
            QProcess query;
            query.setProcessEnvironment(environment);
            query.start(xdgMime, {u"query"_s, u"default"_s, type});
            QVERIFY(query.waitForFinished());
            const QByteArray answer = query.readAllStandardOutput();
            QVERIFY2(!answer.contains("ephemora") && !answer.contains("Ephemora"),
                     qPrintable(type + u": "_s + QString::fromUtf8(answer)));
        }
        QVERIFY(!readFile(applications + u'/' + entry).contains("\nMimeType="));
    }

    void cajaScriptIsWrittenOnceAndExecutable()
    {
        Home home;
        FileManagerActions actions = home.actions();
        QCOMPARE(actions.installCajaScript(), Outcome::Written);
        const QString path = home.config() + u"/caja/scripts/Add to Ephemora"_s;
        QCOMPARE(actions.cajaScriptPath(), path);
        QCOMPARE(readFile(path), readFile(templates + u"/caja-script"_s));
        QCOMPARE(modeOf(path), mode_t(0755));
        QCOMPARE(actions.installCajaScript(), Outcome::AlreadyPresent);
        QVERIFY(writeFile(path, "#!/bin/sh\necho mine\n"));
        QCOMPARE(actions.installCajaScript(), Outcome::KeptUsersFile);
        QCOMPARE(readFile(path), "#!/bin/sh\necho mine\n");
    }

    // Caja runs a script in the folder it shows, the selected names as arguments: every name,
    // whatever it holds, reaches the program whole, from that folder.
    void cajaScriptPassesTheSelection()
    {
        Home home;
        const QString bin = home.dir.path() + u"/bin"_s;
        const QString argsFile = home.dir.path() + u"/args"_s;
        QVERIFY(writeFile(bin + u"/ephemora"_s,
                          "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]' \"$a\"; done; } "
                          "> \"$ARGS\"\n"));
        QVERIFY(QFile::setPermissions(bin + u"/ephemora"_s,
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString folder = home.dir.path() + u"/shown folder"_s;
        QVERIFY(QDir().mkpath(folder));

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PATH"_s, bin + u':' + environment.value(u"PATH"_s));
        environment.insert(u"ARGS"_s, argsFile);
        // What Caja sets too; a name with a newline cannot be told apart in it.
        environment.insert(u"CAJA_SCRIPT_SELECTED_FILE_PATHS"_s,
                           folder + u"/two\n"_s + folder + u"/lines\n"_s);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder);
        process.start(u"/bin/sh"_s, {templates + u"/caja-script"_s, u"My Report.pdf"_s,
                                     u"it's \"quoted\""_s, u"two\nlines"_s, u"-dash"_s, u"*"_s});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(readFile(argsFile),
                 QFile::encodeName(folder) +
                     "\n[--][My Report.pdf][it's \"quoted\"][two\nlines][-dash][*]");
    }

    // Nemo, Dolphin and libfm read the user's data folder and the system's: a copy in either
    // is the action.
    void sharedActionsAreWrittenWhereNoDataFolderHasThem_data()
    {
        QTest::addColumn<FileManager>("manager");
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("inDataFolder");
        QTest::addColumn<int>("mode");
        QTest::newRow("Nemo") << FileManager::Nemo << u"ephemora.nemo_action"_s
                              << u"nemo/actions/ephemora.nemo_action"_s << 0644;
        // Dolphin runs a user's service menu only when it is executable.
        QTest::newRow("Dolphin") << FileManager::Dolphin << appId + u".servicemenu.desktop"_s
                                 << u"kio/servicemenus/"_s + appId + u".servicemenu.desktop"_s
                                 << 0755;
        QTest::newRow("libfm") << FileManager::LibFm << appId + u".libfm-action.desktop"_s
                               << u"file-manager/actions/"_s + appId + u".desktop"_s << 0644;
    }

    void sharedActionsAreWrittenWhereNoDataFolderHasThem()
    {
        QFETCH(FileManager, manager);
        QFETCH(QString, templateName);
        QFETCH(QString, inDataFolder);
        QFETCH(int, mode);
        const QByteArray ours = readFile(templates + u'/' + templateName);
        QVERIFY(ours.contains("Exec=ephemora -- %F\n"));

        // A package's copy in a system folder: nothing to add.
        Home packaged;
        QVERIFY(writeFile(packaged.system() + u'/' + inDataFolder, ours));
        QCOMPARE(packaged.actions().install(manager), Outcome::AlreadyPresent);
        QVERIFY(!QFileInfo::exists(packaged.data()));

        Home home;
        FileManagerActions actions = home.actions();
        const QString path = home.data() + u'/' + inDataFolder;
        QCOMPARE(actions.targetPath(manager), path);
        QCOMPARE(actions.install(manager), Outcome::Written);
        QCOMPARE(readFile(path), ours);
        QCOMPARE(modeOf(path), mode_t(mode));
        QCOMPARE(actions.install(manager), Outcome::AlreadyPresent);

        // The user's file of our name hides the system's copy, and stays.
        QVERIFY(writeFile(path, "[Desktop Entry]\nName=Mine\n"));
        QVERIFY(writeFile(home.system() + u'/' + inDataFolder, ours));
        QCOMPARE(actions.install(manager), Outcome::KeptUsersFile);
        QCOMPARE(readFile(path), "[Desktop Entry]\nName=Mine\n");

        QCOMPARE(home.actions(home.dir.path() + u"/nowhere"_s).install(manager),
                 Outcome::MissingTemplate);
    }

    void thunarActionsFileIsCreated()
    {
        Home home;
        FileManagerActions actions = home.actions();
        QCOMPARE(actions.installThunarAction(), Outcome::Written);
        QCOMPARE(actions.thunarActionsPath(), home.config() + u"/Thunar/uca.xml"_s);
        const QByteArray written = readFile(actions.thunarActionsPath());
        QCOMPARE(thunarActions(written), (QStringList{appId, u"ephemora -- %F"_s}));

        QCOMPARE(actions.installThunarAction(), Outcome::AlreadyPresent);
        QCOMPARE(readFile(actions.thunarActionsPath()), written);
    }

    void thunarActionIsMergedIntoTheUsersFile()
    {
        Home home;
        FileManagerActions actions = home.actions();
        QVERIFY(writeFile(actions.thunarActionsPath(), userActions));
        QVERIFY(QFile::setPermissions(actions.thunarActionsPath(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner));

        QCOMPARE(actions.installThunarAction(), Outcome::Written);
        const QByteArray merged = readFile(actions.thunarActionsPath());
        QCOMPARE(thunarActions(merged),
                 (QStringList{u"1400000000000000-1"_s,
                              u"exo-open --working-directory %f --launch TerminalEmulator"_s, appId,
                              u"ephemora -- %F"_s}));
        // The user's part is kept byte for byte; ours only goes in before the closing tag.
        const qsizetype closing = userActions.lastIndexOf("</actions>");
        QVERIFY(merged.startsWith(userActions.left(closing)));
        QVERIFY(merged.endsWith("</action>\n</actions>\n"));
        QCOMPARE(QFileInfo(actions.thunarActionsPath()).permissions(),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser);

        QCOMPARE(actions.installThunarAction(), Outcome::AlreadyPresent);
        QCOMPARE(readFile(actions.thunarActionsPath()), merged);
    }

    void thunarFileThatCannotBeMergedIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("outcome");
        const auto cannot = static_cast<int>(Outcome::CannotMerge);
        QTest::newRow("malformed") << QByteArray("<actions>\n<action><name>x</name>\n") << cannot;
        QTest::newRow("other root") << QByteArray("<commands><action/></commands>\n") << cannot;
        QTest::newRow("self-closing root")
            << QByteArray("<?xml version=\"1.0\"?>\n<actions/>\n") << cannot;
        QTest::newRow("empty") << QByteArray() << cannot;
        QTest::newRow("not UTF-8")
            << QByteArray("<actions><action><name>Caf\xe9</name></action></actions>") << cannot;
        QTest::newRow("user's own ephemora action")
            << QByteArray("<actions><action><unique-id>1-1</unique-id>"
                          "<command>/usr/bin/ephemora %F</command></action></actions>")
            << static_cast<int>(Outcome::AlreadyPresent);
    }

    void thunarFileThatCannotBeMergedIsLeftAlone()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, outcome);
        Home home;
        FileManagerActions actions = home.actions();
        QVERIFY(writeFile(actions.thunarActionsPath(), contents));
        QCOMPARE(static_cast<int>(actions.installThunarAction()), outcome);
        QCOMPARE(readFile(actions.thunarActionsPath()), contents);
    }

    void thunarFileBehindALinkIsLeftAlone()
    {
        Home home;
        FileManagerActions actions = home.actions();
        const QString elsewhere = home.dir.path() + u"/dotfiles/uca.xml"_s;
        QVERIFY(writeFile(elsewhere, userActions));
        QVERIFY(QDir().mkpath(QFileInfo(actions.thunarActionsPath()).absolutePath()));
        QVERIFY(QFile::link(elsewhere, actions.thunarActionsPath()));
        QCOMPARE(actions.installThunarAction(), Outcome::CannotMerge);
        QCOMPARE(readFile(elsewhere), userActions);
        QVERIFY(QFileInfo(actions.thunarActionsPath()).isSymLink());
    }

    // A folder on the way that is a file: nothing can be written, and none of it is claimed.
    void failedWritesAreReported()
    {
        Home home;
        QVERIFY(writeFile(home.config() + u"/autostart"_s, "not a folder"));
        QVERIFY(writeFile(home.config() + u"/Thunar"_s, "not a folder"));
        QVERIFY(writeFile(home.data() + u"/nautilus"_s, "not a folder"));

        AutostartEntry entry(home.config(), appId, u"/usr/bin/ephemora"_s);
        QVERIFY(!entry.enable());
        QVERIFY(!entry.isEnabled());
        FileManagerActions actions = home.actions();
        QCOMPARE(actions.installNautilusScript(), Outcome::Failed);
        QCOMPARE(actions.installThunarAction(), Outcome::Failed);
        QCOMPARE(readFile(home.config() + u"/Thunar"_s), "not a folder");
    }

    void missingTemplatesWriteNothing()
    {
        Home home;
        FileManagerActions actions = home.actions(home.dir.path() + u"/nowhere"_s);
        QCOMPARE(actions.installNautilusScript(), Outcome::MissingTemplate);
        QCOMPARE(actions.installThunarAction(), Outcome::MissingTemplate);
        QVERIFY(!QFileInfo::exists(home.data()));
        QVERIFY(!QFileInfo::exists(home.config()));
        QCOMPARE(
            FileManagerActions(home.data(), home.config(), {}, QString()).installThunarAction(),
            Outcome::MissingTemplate);
    }

    void templatesAreFound_data()
    {
        QTest::addColumn<QStringList>("complete"); // folders of the fake home given both templates
        QTest::addColumn<QStringList>("partial");  // given the Nautilus one only
        QTest::addColumn<QString>("expected");     // empty: none found
        const QString besideProgram = u"prefix/share/ephemora"_s;
        QTest::newRow("beside the program first")
            << QStringList{besideProgram, u"data/ephemora"_s} << QStringList{} << besideProgram;
        QTest::newRow("data home before the data dirs")
            << QStringList{u"data/ephemora"_s, u"first/ephemora"_s} << QStringList{}
            << u"data/ephemora"_s;
        QTest::newRow("a folder with one template is passed over")
            << QStringList{u"second/ephemora"_s} << QStringList{besideProgram, u"data/ephemora"_s}
            << u"second/ephemora"_s;
        QTest::newRow("none") << QStringList{} << QStringList{u"first/ephemora"_s} << QString();
    }

    void templatesAreFound()
    {
        QFETCH(QStringList, complete);
        QFETCH(QStringList, partial);
        QFETCH(QString, expected);
        Home home;
        const QString root = home.dir.path() + u'/';
        for (const QString& folder : complete + partial) {
            QVERIFY(QDir().mkpath(root + folder));
            QVERIFY(QFile::copy(templates + u"/nautilus-script"_s,
                                root + folder + u"/nautilus-script"_s));
        }
        for (const QString& folder : complete) {
            QVERIFY(QFile::copy(templates + u"/thunar-action.xml"_s,
                                root + folder + u"/thunar-action.xml"_s));
        }
        const QStringList dataFolders{root + u"data"_s, root + u"first"_s, root + u"second"_s};
        QCOMPARE(FileManagerActions::findTemplateDirectory(root + u"prefix/bin"_s, dataFolders),
                 expected.isEmpty() ? QString() : root + expected);
    }
};

QTEST_GUILESS_MAIN(DesktopIntegrationTest)
#include "tst_desktopintegration.moc"
