# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package: cpack -G DEB in a Release build folder.
set(CPACK_PACKAGE_NAME ephemora)
set(CPACK_PACKAGE_VENDOR "The Ephemora developers")
set(CPACK_PACKAGE_CONTACT "The Ephemora developers <ephemora@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tray utility that puts files and folders on a countdown")
# Lines of at most 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Ephemora lives in the tray and gives files and folders a limited life. When an
item's time is up it is moved into a private Recovery folder (purged after a
retention period), into the desktop Trash, or deleted for good. Items come from
its panel, the command line, a global hot key and actions for Nautilus, Nemo,
Caja, Dolphin, Thunar and pcmanfm-qt. Without a desktop, the countdown engine
runs alone as a systemd user service.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/ephemora/ephemora")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
# Installed with DESTDIR under /usr itself, so that what the install works out from the prefix
# (the D-Bus service's Exec, the engine's unit) names /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The libraries come from dpkg-shlibdeps; the services the program talks to do not.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SVG icon engine and the Wayland platform are plugins, loaded at run time: without the
# latter the program runs through Xwayland on a Wayland desktop, where no key grab of its own
# gets keys and the panel cannot be placed by the icon.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "dbus, xdg-utils, libqt6svg6, qt6-wayland")
# Qt's own translations, for its file dialogs and standard buttons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "dbus-user-session | dbus-x11, qt6-translations-l10n")

include(CPack)
