#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Ephemora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Names every if, else, for, while and do whose body is not a brace block.

    scripts/check-braces.py FILE...       exit status 1 when a file breaks the rule
    scripts/check-braces.py --self-test   checks the checker on the cases below

clang-format 14 cannot insert braces and clang-tidy is too slow for every run, so this reads the
code itself: comments, literals and preprocessor lines are blanked out first, then each control
statement must be followed by "{" (after its condition, if it has one).
"""

import re
import sys

IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# A pp-number: digits with their separators (100'000), exponents, suffixes.
NUMBER = re.compile(r"\.?[0-9](?:[eEpP][+-]|['.A-Za-z0-9_])*")
LITERAL_PREFIXES = {"u8", "u", "U", "L"}
KEYWORD = re.compile(r"\b(if|else|for|while|do)\b")


def blank(text, start, end):
    """The text between start and end as spaces, its line breaks kept."""
    return re.sub(r"[^\n]", " ", text[start:end])


def strip(code):
    """The code with comments, string and character literals and preprocessor lines turned
    into spaces, so that offsets and line numbers stay those of the file."""
    out = []
    i = 0
    n = len(code)
    line_start = True
    while i < n:
        c = code[i]
        if c == "\n":
            out.append(c)
            i += 1
            line_start = True
            continue
        if c in " \t\r\f\v":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            end = i
            while end < n and (code[end] != "\n" or code[end - 1] == "\\"):
                end += 1
            out.append(blank(code, i, end))
            i = end
            continue
        line_start = False
        if code.startswith("//", i):
            end = code.find("\n", i)
            end = n if end < 0 else end
            out.append(blank(code, i, end))
            i = end
        elif code.startswith("/*", i):
            end = code.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(blank(code, i, end))
            i = end
        elif c.isdigit() or (c == "." and i + 1 < n and code[i + 1].isdigit()):
            end = NUMBER.match(code, i).end()
            out.append(code[i:end])
            i = end
        elif c == "_" or c.isalpha():
            end = IDENTIFIER.match(code, i).end()
            word = code[i:end]
            if end < n and code[end] == '"' and word.endswith("R") and \
                    (word == "R" or word[:-1] in LITERAL_PREFIXES):
                # A raw string: R"delimiter( ... )delimiter"
                open_paren = code.find("(", end)
                closing = ")" + code[end + 1:open_paren] + '"'
                close = code.find(closing, open_paren)
                close = n if close < 0 else close + len(closing)
                out.append(blank(code, i, close))
                i = close
            elif end < n and code[end] in "'\"" and word in LITERAL_PREFIXES:
                out.append(" " * len(word))
                i = end
            else:
                out.append(word)
                i = end
        elif c in "'\"":
            end = i + 1
            while end < n and code[end] != c and code[end] != "\n":
                end += 2 if code[end] == "\\" else 1
            end = min(end + 1, n)
            out.append(blank(code, i, end))
            i = end
        else:
            out.append(c)
            i += 1
    return "".join(out)


def skip_space(code, i):
    while i < len(code) and code[i].isspace():
        i += 1
    return i


def skip_attributes(code, i):
    """Skips [[likely]] and the like after a condition."""
    i = skip_space(code, i)
    while code.startswith("[[", i):
        end = code.find("]]", i)
        if end < 0:
            return len(code)
        i = skip_space(code, end + 2)
    return i


def matching_paren(code, i):
    """The offset after the ")" that closes the "(" at i."""
    depth = 0
    for j in range(i, len(code)):
        if code[j] == "(":
            depth += 1
        elif code[j] == ")":
            depth -= 1
            if depth == 0:
                return j + 1
    return len(code)


def brace_pairs(code):
    """For each "}", the offset of its "{"."""
    opening = {}
    stack = []
    for i, c in enumerate(code):
        if c == "{":
            stack.append(i)
        elif c == "}" and stack:
            opening[i] = stack.pop()
    return opening


def previous_word(code, i):
    """The identifier that ends just before offset i, spaces skipped."""
    j = i
    while j > 0 and code[j - 1].isspace():
        j -= 1
    k = j
    while k > 0 and (code[k - 1].isalnum() or code[k - 1] == "_"):
        k -= 1
    return code[k:j]


def ends_do_loop(code, while_at, opening):
    """Whether the while at while_at closes a do { ... } while (...); loop."""
    j = while_at
    while j > 0 and code[j - 1].isspace():
        j -= 1
    if j == 0 or code[j - 1] != "}":
        return False
    start = opening.get(j - 1)
    return start is not None and previous_word(code, start) == "do"


def statement_end(code, i):
    """The offset after the ";" that ends the statement starting at i."""
    depth = 0
    for j in range(i, len(code)):
        if code[j] in "({[":
            depth += 1
        elif code[j] in ")}]":
            depth -= 1
        elif code[j] == ";" and depth <= 0:
            return j + 1
    return len(code)


def violations(code):
    """(line, keyword) of every control statement whose body is not a brace block."""
    code = strip(code)
    opening = brace_pairs(code)
    found = []
    # The while of a do loop whose body is already reported.
    reported_loops = set()
    for match in KEYWORD.finditer(code):
        keyword = match.group(1)
        i = skip_space(code, match.end())
        if keyword == "else":
            ok = code.startswith("{", i) or re.match(r"if\b", code[i:i + 3]) is not None
        elif keyword == "do":
            ok = code.startswith("{", i)
            if not ok:
                loop = KEYWORD.search(code, statement_end(code, i))
                if loop:
                    reported_loops.add(loop.start())
        elif match.start() in reported_loops:
            continue
        else:
            if keyword == "if" and code.startswith("constexpr", i):
                i = skip_space(code, i + len("constexpr"))
            if not code.startswith("(", i):
                continue
            i = skip_attributes(code, matching_paren(code, i))
            ok = code.startswith("{", i)
            if not ok and keyword == "while" and code.startswith(";", i):
                ok = ends_do_loop(code, match.start(), opening)
        if not ok:
            found.append((code.count("\n", 0, match.start()) + 1, keyword))
    return found


# (code, the lines the check must name); every snippet is a function body or a file.
CASES = [
    ("if (a) {\n    f();\n}\n", []),
    ("if (a)\n    f();\n", [1]),
    ("if (a) f();\n", [1]),
    ("if (a) {\n} else f();\n", [2]),
    ("if (a) {\n} else if (b) {\n} else {\n}\n", []),
    ("if (a) {\n} else if (b)\n    f();\n", [2]),
    ("if constexpr (sizeof(int) == 4) {\n}\n", []),
    ("if constexpr (sizeof(int) == 4)\n    f();\n", [1]),
    ("if (f(g(a), (b))) [[likely]] {\n}\n", []),
    ("for (int i = 0; i < n; ++i) {\n}\n", []),
    ("for (int i = 0; i < n; ++i)\n    f(i);\n", [1]),
    ("for (const auto& item : items) f(item);\n", [1]),
    ("while (a) {\n}\n", []),
    ("while (a)\n    f();\n", [1]),
    ("while (a);\n", [1]),
    ("do {\n    f();\n} while (a);\n", []),
    ("do f();\nwhile (a);\n", [1]),
    ("if (a) {\n    do {\n    } while (b);\n}\n", []),
    # Nothing in comments, literals or preprocessor lines counts.
    ("// if (a) f();\n/* for (;;) g();\n */\n", []),
    ('auto s = "if (a) f(); else g();";\n', []),
    ('auto s = u"while (1) x;"_s;\nif (a) f();\n', [2]),
    ("auto r = R\"x(\nif (a) f();\n)\" )x\";\nif (b) g();\n", [4]),
    ("auto r = uR\"(for (;;) f();)\";\n", []),
    ("#if A\n#else\n#endif\n#define M(x) if (x) f()\n", []),
    ("#define M(x) \\\n    if (x) f()\nif (a) g();\n", [3]),
    ("char q = '\"';\nif (a) f();\n", [2]),
    ("char q = '\\'';\nif (a) f();\n", [2]),
    # A digit separator is not the start of a character literal.
    ("int n = 100'000;\nif (a) f();\nint m = 1'0;\n", [2]),
    # Words that only contain a keyword.
    ("doit(); iffy(); elsewhere(); forward(); while_(); if_a = 1;\n", []),
    ("auto f = [](int a) { if (a) { return 1; } return 0; };\n", []),
    ("auto f = [](int a) { if (a) return 1; return 0; };\n", [1]),
]


def self_test():
    failed = 0
    for code, lines in CASES:
        got = [line for line, _ in violations(code)]
        if got != lines:
            failed += 1
            print(f"self-test: expected lines {lines}, got {got} for:\n{code}")
    if failed:
        print(f"self-test: {failed} of {len(CASES)} cases failed")
        return 1
    return 0


def main(arguments):
    if arguments == ["--self-test"]:
        return self_test()
    status = 0
    for path in arguments:
        with open(path, encoding="utf-8") as file:
            code = file.read()
        for line, keyword in violations(code):
            print(f"{path}:{line}: the body of '{keyword}' is not in braces")
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
