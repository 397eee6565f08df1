# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The test that every text of the sources is in every .ts file and translated there, so that no
# view shows an English text in another language:
#   cmake -DLUPDATE=... -DSOURCES=src -DTRANSLATIONS=data/translations -DWORK=dir -P this
# A file that lupdate would change is out of date with the sources: run the update_translations
# target, then translate what it marks unfinished.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB ts_files ${TRANSLATIONS}/ephemora_*.ts)
set(failures 0)
foreach(ts ${ts_files})
    get_filename_component(name ${ts} NAME)
    file(COPY ${ts} DESTINATION ${WORK})
    set(options -locations none -no-obsolete -extensions cpp,h)
    if(name STREQUAL "ephemora_en.ts")
        list(APPEND options -pluralonly)
    endif()
    execute_process(COMMAND ${LUPDATE} ${options} ${SOURCES} -ts ${WORK}/${name}
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT status EQUAL 0 OR errors MATCHES "[Ee]rror|cannot|Excess")
        message(SEND_ERROR "lupdate failed on ${name}: ${errors}")
        math(EXPR failures "${failures} + 1")
        continue()
    endif()
    file(READ ${ts} before)
    file(READ ${WORK}/${name} after)
    if(NOT before STREQUAL after)
        message(SEND_ERROR "${name} is out of date with the sources: run the update_translations target")
        math(EXPR failures "${failures} + 1")
    endif()
    string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<comment>[^<]*</comment>[^<]*)?<translation type=\"unfinished\"" unfinished "${after}")
    list(LENGTH unfinished count)
    if(count GREATER 0)
        message(SEND_ERROR "${name}: ${count} text(s) not translated: ${unfinished}")
        math(EXPR failures "${failures} + 1")
    endif()
    # One kind of quotes in a language: English has “ ”, the other languages « ».
    if(NOT name STREQUAL "ephemora_en.ts")
        string(REGEX MATCHALL "<(translation|numerusform)>[^<]*(“|”|&quot;)[^<]*</" quoted "${before}")
        list(LENGTH quoted count)
        if(count GREATER 0)
            message(SEND_ERROR "${name}: ${count} text(s) quoted otherwise than with « »: ${quoted}")
            math(EXPR failures "${failures} + 1")
        endif()
    endif()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} translation file problem(s)")
endif()
