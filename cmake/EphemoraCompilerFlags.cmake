# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Warnings and sanitizers shared by every target of the project.
add_library(ephemora_flags INTERFACE)

target_compile_options(ephemora_flags INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-qual -Wformat=2 -Wimplicit-fallthrough -Wmissing-declarations
    -Wduplicated-cond -Wlogical-op)
target_compile_definitions(ephemora_flags INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_NO_FOREACH
    EPHEMORA_VERSION="${PROJECT_VERSION}"
    EPHEMORA_APP_ID="${EPHEMORA_APP_ID}")

if(EPHEMORA_WERROR)
    target_compile_options(ephemora_flags INTERFACE -Werror)
endif()

string(TOLOWER "${EPHEMORA_SANITIZE}" ephemora_sanitize)
if(ephemora_sanitize STREQUAL "thread")
    target_compile_options(ephemora_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(ephemora_flags INTERFACE -fsanitize=thread)
elseif(ephemora_sanitize MATCHES "^(on|yes|true|1|address)$")
    target_compile_options(ephemora_flags INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(ephemora_flags INTERFACE -fsanitize=address,undefined)
elseif(NOT ephemora_sanitize MATCHES "^(off|no|false|0|)$")
    message(FATAL_ERROR "EPHEMORA_SANITIZE is ON, thread or OFF, not \"${EPHEMORA_SANITIZE}\"")
endif()
