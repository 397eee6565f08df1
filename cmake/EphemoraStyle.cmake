# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The style as build targets. They run the same scripts as the test command, so that the targets,
# scripts/check-style.sh and scripts/test.sh never disagree about the files or the tools.
#   format         rewrites every C++ source with clang-format 14 or 19
#   format-check   fails and names the files that clang-format would change
#   check-style    every check the test command runs before it builds
add_custom_target(format
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/format.sh
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Formatting the C++ sources with clang-format 14 or 19"
    USES_TERMINAL VERBATIM)
add_custom_target(format-check
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/format.sh --check
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Checking the C++ sources' layout with clang-format 14 or 19"
    USES_TERMINAL VERBATIM)
add_custom_target(check-style
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-style.sh
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Running the style checks"
    USES_TERMINAL VERBATIM)

# The checkers on cases of their own: a checker that stops seeing a breach fails here.
if(EPHEMORA_BUILD_TESTS)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    foreach(checker check-braces check-layers)
        add_test(NAME tooling/${checker}
            COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/${checker}.py --self-test)
        set_tests_properties(tooling/${checker} PROPERTIES LABELS tooling TIMEOUT 60)
    endforeach()
endif()
