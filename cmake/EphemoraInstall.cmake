# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Desktop integration under the install prefix: the desktop entry, the D-Bus service and
# interface, AppStream metainfo, the hicolor icons, the file-manager actions, the man page and the
# bash completion.
# Also the validators' tests and the Debian package.
set(EPHEMORA_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(EPHEMORA_DATADIR ${CMAKE_INSTALL_DATADIR})

install(FILES ${EPHEMORA_DATA_DIR}/${EPHEMORA_APP_ID}.desktop
    DESTINATION ${EPHEMORA_DATADIR}/applications)
install(FILES ${EPHEMORA_DATA_DIR}/${EPHEMORA_APP_ID}.metainfo.xml
    DESTINATION ${EPHEMORA_DATADIR}/metainfo)

# The service's Exec must be absolute, and the prefix is only known at install time
# (cmake --install --prefix, or /usr inside the package).
install(CODE "
    set(EPHEMORA_APP_ID \"${EPHEMORA_APP_ID}\")
    set(EPHEMORA_BINARY \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/ephemora\")
    configure_file(\"${EPHEMORA_DATA_DIR}/${EPHEMORA_APP_ID}.service.in\"
        \"${CMAKE_CURRENT_BINARY_DIR}/data/${EPHEMORA_APP_ID}.service\" @ONLY)
    file(INSTALL \"${CMAKE_CURRENT_BINARY_DIR}/data/${EPHEMORA_APP_ID}.service\"
        DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${EPHEMORA_DATADIR}/dbus-1/services\")
")

# The engine as a systemd user service, for a machine without a desktop:
# systemctl --user enable --now ephemora-engine. Its output goes to the journal; SIGTERM ends it.
install(CODE "
    set(EPHEMORA_ENGINE \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/ephemora-engine\")
    configure_file(\"${EPHEMORA_DATA_DIR}/ephemora-engine.service.in\"
        \"${CMAKE_CURRENT_BINARY_DIR}/data/ephemora-engine.service\" @ONLY)
    file(INSTALL \"${CMAKE_CURRENT_BINARY_DIR}/data/ephemora-engine.service\"
        DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/user\")
")

# Icons: the scalable original, its PNG renderings, and the symbolic tray icon.
set(EPHEMORA_ICON_SVG ${EPHEMORA_DATA_DIR}/icons/hicolor/scalable/apps/${EPHEMORA_APP_ID}.svg)
install(FILES ${EPHEMORA_ICON_SVG}
    DESTINATION ${EPHEMORA_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${EPHEMORA_DATA_DIR}/icons/hicolor/symbolic/apps/${EPHEMORA_APP_ID}-symbolic.svg
    DESTINATION ${EPHEMORA_DATADIR}/icons/hicolor/symbolic/apps)

add_executable(ephemora-render-icon ${EPHEMORA_DATA_DIR}/icons/render-icon.cpp)
target_link_libraries(ephemora-render-icon PRIVATE Qt6::Gui Qt6::Svg)
set(EPHEMORA_ICON_PNGS)
foreach(size 16 22 24 32 48 64 128 256 512)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/data/icons/${size}x${size}/${EPHEMORA_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/data/icons/${size}x${size}
        COMMAND ephemora-render-icon ${EPHEMORA_ICON_SVG} ${size} ${png}
        DEPENDS ephemora-render-icon ${EPHEMORA_ICON_SVG}
        COMMENT "Rendering the ${size}x${size} icon"
        VERBATIM)
    list(APPEND EPHEMORA_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${EPHEMORA_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(ephemora-icons ALL DEPENDS ${EPHEMORA_ICON_PNGS})

# File managers: Nemo, Dolphin and libfm's (pcmanfm-qt) read system folders; the Nautilus and
# Caja scripts and the Thunar action are per user, so they are kept as templates that the
# preferences copy. The preferences copy the others too, for a prefix outside the data folders.
install(FILES ${EPHEMORA_DATA_DIR}/file-manager/ephemora.nemo_action
    DESTINATION ${EPHEMORA_DATADIR}/nemo/actions)
# Dolphin runs a service menu outside the system folders only when it is executable; in /usr
# it needs no run bit, and a package's data files carry none.
install(FILES ${EPHEMORA_DATA_DIR}/file-manager/${EPHEMORA_APP_ID}.servicemenu.desktop
    DESTINATION ${EPHEMORA_DATADIR}/kio/servicemenus)
install(CODE "
    if(NOT CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
        file(CHMOD \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${EPHEMORA_DATADIR}/kio/servicemenus/${EPHEMORA_APP_ID}.servicemenu.desktop\"
            PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                WORLD_READ WORLD_EXECUTE)
    endif()
")
install(FILES ${EPHEMORA_DATA_DIR}/file-manager/${EPHEMORA_APP_ID}.libfm-action.desktop
    DESTINATION ${EPHEMORA_DATADIR}/file-manager/actions RENAME ${EPHEMORA_APP_ID}.desktop)
install(PROGRAMS ${EPHEMORA_DATA_DIR}/file-manager/nautilus-script
    ${EPHEMORA_DATA_DIR}/file-manager/caja-script
    DESTINATION ${EPHEMORA_DATADIR}/ephemora)
install(FILES ${EPHEMORA_DATA_DIR}/file-manager/thunar-action.xml
    ${EPHEMORA_DATA_DIR}/file-manager/ephemora.nemo_action
    ${EPHEMORA_DATA_DIR}/file-manager/${EPHEMORA_APP_ID}.servicemenu.desktop
    ${EPHEMORA_DATA_DIR}/file-manager/${EPHEMORA_APP_ID}.libfm-action.desktop
    DESTINATION ${EPHEMORA_DATADIR}/ephemora)

# The licence and the changes, where Debian's packages keep them.
install(FILES ${EPHEMORA_DATA_DIR}/copyright DESTINATION ${EPHEMORA_DATADIR}/doc/ephemora)
set(EPHEMORA_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/data/changelog.gz)
add_custom_command(OUTPUT ${EPHEMORA_CHANGELOG}
    COMMAND gzip -9nc ${EPHEMORA_DATA_DIR}/changelog > ${EPHEMORA_CHANGELOG}
    DEPENDS ${EPHEMORA_DATA_DIR}/changelog
    COMMENT "Compressing the changelog")
add_custom_target(ephemora-changelog ALL DEPENDS ${EPHEMORA_CHANGELOG})
install(FILES ${EPHEMORA_CHANGELOG} DESTINATION ${EPHEMORA_DATADIR}/doc/ephemora)

# The interface for scripts, where D-Bus tools and bindings look for interface descriptions.
install(FILES ${PROJECT_SOURCE_DIR}/src/platform/dbus/io.github.ephemora.Ephemora1.xml
    DESTINATION ${EPHEMORA_DATADIR}/dbus-1/interfaces)

# Man pages are installed compressed, as Debian's policy asks.
set(EPHEMORA_MAN_PAGES)
foreach(page ephemora ephemora-engine)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/data/${page}.1.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/docs/${page}.1 > ${compressed}
        DEPENDS ${PROJECT_SOURCE_DIR}/docs/${page}.1
        COMMENT "Compressing the man page ${page}.1")
    list(APPEND EPHEMORA_MAN_PAGES ${compressed})
endforeach()
add_custom_target(ephemora-man-page ALL DEPENDS ${EPHEMORA_MAN_PAGES})
install(FILES ${EPHEMORA_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Bash completion, where bash-completion looks for it: its folder as pkg-config names it, taken
# under our prefix when it lies under bash-completion's (bash-completion also looks under each of
# XDG_DATA_DIRS, /usr/local/share among them), else the folder of that name in our data folder.
set(EPHEMORA_COMPLETIONS_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
    pkg_get_variable(BASH_COMPLETION_DIR bash-completion completionsdir)
    pkg_get_variable(BASH_COMPLETION_PREFIX bash-completion prefix)
    if(BASH_COMPLETION_DIR AND BASH_COMPLETION_PREFIX)
        string(FIND "${BASH_COMPLETION_DIR}" "${BASH_COMPLETION_PREFIX}/" at)
        if(at EQUAL 0)
            string(LENGTH "${BASH_COMPLETION_PREFIX}/" length)
            string(SUBSTRING "${BASH_COMPLETION_DIR}" ${length} -1 EPHEMORA_COMPLETIONS_DIR)
        else()
            set(EPHEMORA_COMPLETIONS_DIR ${BASH_COMPLETION_DIR})
        endif()
    endif()
endif()
install(FILES ${EPHEMORA_DATA_DIR}/completions/ephemora DESTINATION ${EPHEMORA_COMPLETIONS_DIR})

# GTK file managers list the program under Open With only once the folder's MIME cache knows
# it. A package leaves that to desktop-file-utils' trigger; an install of our own (no DESTDIR)
# writes it here.
install(CODE "
    find_program(EPHEMORA_UPDATE_DESKTOP_DATABASE update-desktop-database)
    if(EPHEMORA_UPDATE_DESKTOP_DATABASE AND \"\$ENV{DESTDIR}\" STREQUAL \"\")
        execute_process(COMMAND \${EPHEMORA_UPDATE_DESKTOP_DATABASE} -q
            \"\${CMAKE_INSTALL_PREFIX}/${EPHEMORA_DATADIR}/applications\")
    endif()
")

if(EPHEMORA_BUILD_TESTS)
    find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
    find_program(APPSTREAMCLI appstreamcli)
    if(DESKTOP_FILE_VALIDATE)
        add_test(NAME data/desktop-entry
            COMMAND ${DESKTOP_FILE_VALIDATE} ${EPHEMORA_DATA_DIR}/${EPHEMORA_APP_ID}.desktop)
        set_tests_properties(data/desktop-entry PROPERTIES LABELS data)
    else()
        message(STATUS "desktop-file-validate not found: the desktop entry is not validated")
    endif()
    if(APPSTREAMCLI)
        add_test(NAME data/metainfo
            COMMAND ${APPSTREAMCLI} validate --no-net
                ${EPHEMORA_DATA_DIR}/${EPHEMORA_APP_ID}.metainfo.xml)
        set_tests_properties(data/metainfo PROPERTIES LABELS data)
    else()
        message(STATUS "appstreamcli not found: the metainfo is not validated")
    endif()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/EphemoraPackaging.cmake)
