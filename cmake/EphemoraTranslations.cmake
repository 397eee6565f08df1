# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The texts of every language: data/translations/ephemora_<language>.ts, one file a language,
# built into .qm files and embedded under :/i18n. English is the source language, so
# ephemora_en.ts holds only the plural forms of its texts. Adding a language is adding its .ts
# file; `cmake --build BUILD --target update_translations` brings every file up to date with the
# sources (and fills a new one).
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

function(ephemora_add_translations target)
    set(folder ${PROJECT_SOURCE_DIR}/data/translations)
    file(GLOB ts_files CONFIGURE_DEPENDS ${folder}/ephemora_*.ts)
    set(translated ${ts_files})
    list(REMOVE_ITEM translated ${folder}/ephemora_en.ts)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
    # No line numbers: a change of code alone leaves the files as they are.
    set(options -locations none -no-obsolete)
    qt_add_lupdate(${target}
        TS_FILES ${translated}
        SOURCES ${sources}
        INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/src
        OPTIONS ${options})
    qt_add_lupdate(${target}_plurals
        TS_FILES ${folder}/ephemora_en.ts
        SOURCES ${sources}
        INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/src
        OPTIONS ${options} -pluralonly)
    qt_add_lrelease(${target}
        TS_FILES ${ts_files}
        QM_FILES_OUTPUT_VARIABLE qm_files)
    qt_add_resources(${target} ${target}_translations
        PREFIX /i18n
        BASE ${CMAKE_CURRENT_BINARY_DIR}
        FILES ${qm_files})
endfunction()

# Every text of the sources is in every .ts file, and translated there.
function(ephemora_add_translations_test)
    add_test(NAME data/translations
        COMMAND ${CMAKE_COMMAND} -DLUPDATE=$<TARGET_FILE:Qt6::lupdate>
            -DSOURCES=${PROJECT_SOURCE_DIR}/src -DTRANSLATIONS=${PROJECT_SOURCE_DIR}/data/translations
            -DWORK=${CMAKE_BINARY_DIR}/check-translations
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckTranslations.cmake)
    set_tests_properties(data/translations PROPERTIES LABELS data)
endfunction()
