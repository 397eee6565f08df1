#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Names every #include under src/, tests/ and tools/ that breaks the layering.

    scripts/check-layers.py [SOURCE_DIR]   exit status 1 on a breach
    scripts/check-layers.py --self-test    checks the checker on the cases below

    core       core/ headers, Qt Core, RapidJSON and system headers
    platform   core/ and platform/ headers, any library
    ui         core/ and ui/ headers, Qt Core, Gui, Widgets and Svg, and system headers
               (platform services only through the interfaces in core/desktop)
    app        everything

A test keeps to the rules of the layer it is filed under (tests/<layer>/), and may use Qt Test
and the headers of tests/support/ as well; tests/support/ itself keeps to the rules of core, and
the stand-ins of tests/desktop/ to those of app. tools/ may use core/ and platform/xdg/ headers,
Qt Core and system headers: the tool runs the engine alone, without a desktop.

Inside core, the log (core/base) sits below everything and includes nothing else of core; the
file operations (core/files) sit below the records and what is built on them: they include
nothing of core/model, core/storage, core/engine or core/commands.

System headers are those of the C and C++ libraries, POSIX and Linux: a name without a folder,
or one in sys/, bits/, linux/, asm/, arpa/, net/ or netinet/. Qt headers are looked up in the
installed Qt's header folders (qtpaths6, or $EPHEMORA_QT_HEADERS) to tell their module.
"""

import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LAYERS = ("core", "platform", "ui", "app")
SYSTEM_FOLDERS = {"sys", "bits", "linux", "asm", "asm-generic", "arpa", "net", "netinet"}

# layer: (project folders it may include, Qt modules, other libraries; None is any)
RULES = {
    "core": ({"core"}, {"QtCore"}, {"rapidjson"}),
    "platform": ({"core", "platform"}, None, None),
    "ui": ({"core", "ui"}, {"QtCore", "QtGui", "QtWidgets", "QtSvg"}, set()),
    "app": (set(LAYERS), None, None),
    "tools": ({"core", "platform/xdg"}, {"QtCore"}, set()),
}
SUMMARY = {
    "core": "core/ headers, Qt Core, RapidJSON and system headers",
    "platform": "core/ and platform/ headers and any library",
    "ui": "core/ and ui/ headers, Qt Core, Gui, Widgets and Svg, and system headers",
    "app": "everything",
    "tools": "core/ and platform/xdg/ headers, Qt Core and system headers",
}


# folder: the core folders above it, which it must not include
BELOW = {
    "core/base": {"core/files", "core/model", "core/storage", "core/engine", "core/commands",
                  "core/desktop", "core/text"},
    "core/files": {"core/model", "core/storage", "core/engine", "core/commands"},
}


def upward(relative, header):
    """Why a header of core/ is above the including file's folder, or None."""
    folder = "/".join(relative.split(os.sep)[1:3])
    above = BELOW.get(folder, set())
    if any(header.startswith(name + "/") for name in above):
        return f"{header.rsplit('/', 1)[0]}/ sits above {folder}/"
    return None


def test_rules(layer):
    """A test's rules: its layer's, with Qt Test."""
    project, qt, libraries = RULES[layer]
    return project, None if qt is None else qt | {"QtTest"}, libraries


def may_include(project, header):
    return any(header == folder or header.startswith(folder + "/") for folder in project)


def qt_header_folder():
    folder = os.environ.get("EPHEMORA_QT_HEADERS")
    if folder:
        return folder
    try:
        return subprocess.run(["qtpaths6", "--query", "QT_INSTALL_HEADERS"], check=True,
                              capture_output=True, text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return None


def add_module(modules, module, names):
    """Maps the module's headers as they may be written (QString, QtCore/QString, QtCore) to
    the modules that have them."""
    for header in [module] + names + [f"{module}/{name}" for name in names]:
        modules.setdefault(header, set()).add(module)


def qt_modules(folder):
    modules = {}
    for module in sorted(os.listdir(folder)):
        path = os.path.join(folder, module)
        if module.startswith("Qt") and os.path.isdir(path):
            add_module(modules, module, os.listdir(path))
    return modules


def breach(layer, kind, header, modules, src_names, rules=None):
    """Why this include breaks the layer's rule (or the rules given), or None."""
    project, qt, libraries = rules or RULES[layer]
    first, _, rest = header.partition("/")
    if kind == '"':
        if ".." in header.split("/"):
            return "write includes from src/"
        if first in LAYERS and rest:
            if may_include(project, header):
                return None
            folder = "platform/" + rest.partition("/")[0] if first == "platform" else first
            return "a header of " + folder + "/"
        if not rest:
            # A generated file of the same target (moc output, a D-Bus proxy), or a header of
            # src/ that is not written from src/.
            if header.endswith(".moc") or header not in src_names:
                return None
            return "write includes from src/"
    if header in modules or (header.startswith("Q") and not rest):
        found = modules.get(header, set())
        if qt is None or found & qt:
            return None
        if found:
            return "a header of " + " and ".join(sorted(found))
        return "not a header of the installed Qt"
    if libraries is None:
        return None
    if not rest or first in SYSTEM_FOLDERS:
        return None
    return None if first in libraries else "a header of " + first + "/"


def sources(folder):
    files = []
    for parent, _, names in os.walk(folder):
        files += [os.path.join(parent, name) for name in names if name.endswith((".h", ".cpp"))]
    return files


def rules_of(relative):
    """(name, rules) for a file given from the source folder, or None when it is in no layer."""
    parts = relative.split(os.sep)
    if parts[0] == "src":
        return (parts[1], RULES[parts[1]]) if parts[1] in RULES and parts[1] != "tools" else None
    if parts[0] == "tools":
        return "tools", RULES["tools"]
    if parts[0] == "tests":
        if parts[1] == "support":
            return "tests/support", test_rules("core")
        if parts[1] == "desktop":
            return "tests/desktop", RULES["app"]
        if parts[1] in LAYERS:
            return "tests/" + parts[1], test_rules(parts[1])
    return None


def summary_of(name):
    if name == "tests/support":
        return SUMMARY["core"] + ", and Qt Test"
    if name == "tests/desktop":
        return SUMMARY["app"]
    if name.startswith("tests/"):
        return SUMMARY[name[len("tests/"):]] + ", Qt Test and tests/support/ headers"
    return SUMMARY[name]


def check(source_dir, modules):
    src_files = sources(os.path.join(source_dir, "src"))
    src_names = {os.path.basename(path) for path in src_files}
    files = src_files
    for folder in ("tests", "tools"):
        files += sources(os.path.join(source_dir, folder))
    found = []
    for path in sorted(files):
        relative = os.path.relpath(path, source_dir)
        rules = rules_of(relative)
        if not rules:
            found.append(f"{relative}: not in a layer ({', '.join(LAYERS)})")
            continue
        name, rule = rules
        with open(path, encoding="utf-8") as file:
            for number, line in enumerate(file, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                kind, header = match.groups()
                shown = f'"{header}"' if kind == '"' else f"<{header}>"
                why = breach(name, kind, header, modules, src_names, rule)
                if why:
                    found.append(f"{relative}:{number}: {name} includes {shown}: {why} "
                                 f"({name} includes {summary_of(name)})")
                elif kind == '"' and relative.startswith("src" + os.sep):
                    why = upward(relative, header)
                    if why:
                        found.append(f"{relative}:{number}: includes {shown}: {why}")
    return found


# (layer, include as written, whether it is a breach)
CASES = [
    ("core", '"core/model/EphemoraItem.h"', False),
    ("core", '"ui/panel/PanelController.h"', True),
    ("core", '"platform/dbus/SingleInstance.h"', True),
    ("core", "<QString>", False),
    ("core", "<QtCore/QString>", False),
    ("core", "<QWidget>", True),
    ("core", "<QtWidgets/QWidget>", True),
    ("core", "<QDBusConnection>", True),
    ("core", "<QNoSuchHeader>", True),
    ("core", "<rapidjson/document.h>", False),
    ("core", "<sys/stat.h>", False),
    ("core", "<unistd.h>", False),
    ("core", "<optional>", False),
    ("core", "<xcb/xcb.h>", True),
    ("core", '"../ui/panel/PanelController.h"', True),
    ("core", '"EphemoraItem.h"', True),
    ("platform", '"core/desktop/Log.h"', False),
    ("platform", '"platform/x11/X11Keyboard.h"', False),
    ("platform", '"ui/panel/PanelController.h"', True),
    ("platform", '"app/AppDelegate.h"', True),
    ("platform", "<xcb/xcb.h>", False),
    ("platform", "<QDBusConnection>", False),
    ("platform", '"NotificationsProxy.h"', False),
    ("platform", '"SingleInstance.moc"', False),
    ("ui", '"ui/widgets/FormSection.h"', False),
    ("ui", '"core/desktop/DesktopServices.h"', False),
    ("ui", '"platform/xdg/QtDesktopServices.h"', True),
    ("ui", "<QWidget>", False),
    ("ui", "<QSvgRenderer>", False),
    ("ui", "<QDBusConnection>", True),
    ("ui", "<xcb/xcb.h>", True),
    ("app", '"platform/dbus/SingleInstance.h"', False),
    ("app", '"ui/panel/PanelController.h"', False),
    ("app", "<QDBusConnection>", False),
    ("tools", '"core/engine/EphemoraStore.h"', False),
    ("tools", '"platform/xdg/FreedesktopTrash.h"', False),
    ("tools", '"platform/dbus/SingleInstance.h"', True),
    ("tools", '"ui/panel/PanelController.h"', True),
    ("tools", "<QWidget>", True),
    ("tools", "<xcb/xcb.h>", True),
    ("tests/core", "<QTest>", False),
    ("tests/core", '"StoreFixture.h"', False),
    ("tests/core", "<QWidget>", True),
    ("tests/core", '"platform/xdg/FreedesktopTrash.h"', True),
    ("tests/ui", "<QSignalSpy>", False),
    ("tests/ui", '"platform/dbus/SingleInstance.h"', True),
    ("tests/platform", "<QDBusConnection>", False),
    ("tests/support", '"core/engine/EphemoraStore.h"', False),
    ("tests/support", "<QWidget>", True),
]

# (file, include, whether it reaches above the file's folder)
UPWARD_CASES = [
    ("src/core/files/FileSystem.h", "core/model/Timestamp.h", True),
    ("src/core/files/FileSystem.cpp", "core/engine/DiskWork.h", True),
    ("src/core/files/FileSystem.cpp", "core/files/OpenedEntry.h", False),
    ("src/core/files/FileSystem.cpp", "core/text/Utf8.h", False),
    ("src/core/base/Log.cpp", "core/files/FileSystem.h", True),
    ("src/core/files/FileSystemMove.cpp", "core/base/Log.h", False),
    ("src/core/storage/JsonCoding.h", "core/model/EphemoraItem.h", False),
]


def self_test():
    modules = {}
    add_module(modules, "QtCore", ["QString", "QObject"])
    add_module(modules, "QtWidgets", ["QWidget"])
    add_module(modules, "QtDBus", ["QDBusConnection"])
    add_module(modules, "QtSvg", ["QSvgRenderer"])
    add_module(modules, "QtTest", ["QTest", "QSignalSpy"])
    src_names = {"EphemoraItem.h"}
    tests = {"tests/" + layer: test_rules(layer) for layer in LAYERS}
    tests["tests/support"] = test_rules("core")
    results = []
    for layer, written, expected in CASES:
        kind, header = written[0], written[1:-1]
        why = breach(layer, kind, header, modules, src_names, tests.get(layer))
        results.append((f"{layer} including {written}", expected, why))
    for relative, header, expected in UPWARD_CASES:
        why = upward(relative.replace("/", os.sep), header)
        results.append((f"{relative} including {header}", expected, why))
    failed = [(case, expected, why) for case, expected, why in results if bool(why) != expected]
    for case, expected, why in failed:
        print(f"self-test: {case}: expected {'a breach' if expected else 'none'}, got {why!r}")
    if failed:
        print(f"self-test: {len(failed)} of {len(results)} cases failed")
        return 1
    return 0


def main(arguments):
    if arguments == ["--self-test"]:
        return self_test()
    source_dir = arguments[0] if arguments else os.path.join(os.path.dirname(__file__), "..")
    folder = qt_header_folder()
    if not folder or not os.path.isdir(folder):
        print("check-layers: cannot find Qt's headers (install qt6-base-dev, "
              "or set EPHEMORA_QT_HEADERS)")
        return 2
    found = check(os.path.normpath(source_dir), qt_modules(folder))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
