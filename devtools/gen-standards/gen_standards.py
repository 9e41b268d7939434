#!/usr/bin/env python3
# Makes the standards table of the core from data/standards.txt, so that the text file is the one
# place a standard word is numbered, given its kind and given its row or slot:
#   standards_count.h       STANDARD_COUNT and BUILTIN_ROW_COUNT
#   standards_table_rows.inc the rows of StandardsTable, {index, kind} for standard 0, 1, ...
# Usage: gen_standards.py STANDARDS_TXT COUNT_HEADER ROWS_INCLUDE
# A fault of the file is reported as "file:line: what" and fails the build.
import os
import sys

KIND_STANDARD_NOUN = 10
KINDS = {0, 1, 2, 3, 7, 8, 9, 10, 16, 17, 18, 21, 23, 25}


def fail(where, text):
    sys.exit(f"{where}: {text}")


def read_standards(path):
    standards = []  # (number, kind, index, name)
    with open(path, encoding="ascii") as f:
        for line_number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            where = f"{path}:{line_number}"
            fields = line.split("\t")
            if len(fields) != 5 or not all(field.isdigit() for field in fields[:3]):
                fail(where, "expected number, kind and row (digits), short form and name, separated by one TAB")
            number, kind, index = (int(field) for field in fields[:3])
            if number != len(standards):
                fail(where, f"standard {number} where {len(standards)} comes next")
            if kind not in KINDS:
                fail(where, f"unknown kind {kind}")
            standards.append((number, kind, index, fields[4]))
    return standards


# Rows (built-in verb table) and slots (standard nouns) are each given once, from 0 without a gap.
def check_numbering(path, standards, nouns, what):
    indexes = sorted(index for _, kind, index, _ in standards if (kind == KIND_STANDARD_NOUN) == nouns)
    if indexes != list(range(len(indexes))):
        fail(path, f"the {what} are not 0 to {len(indexes) - 1}, each once")
    return len(indexes)


def write_if_changed(path, text):
    try:
        with open(path, encoding="ascii") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii") as f:
        f.write(text)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: gen_standards.py STANDARDS_TXT COUNT_HEADER ROWS_INCLUDE")
    source, count_header, rows_include = sys.argv[1:]
    standards = read_standards(source)
    rows = check_numbering(source, standards, False, "rows of the built-in verb table")
    check_numbering(source, standards, True, "slots of the standard nouns")

    banner = "// Made by devtools/gen-standards/gen_standards.py from data/standards.txt at build time.\n"
    write_if_changed(
        count_header,
        banner + "#pragma once\n\n#include \"platform/base/types.h\"\n\n"
        "// The standard words, numbered 0 to STANDARD_COUNT - 1.\n"
        f"constexpr int STANDARD_COUNT = {len(standards)};\n"
        "// The rows of the built-in verb table: one for each standard that is not a standard noun.\n"
        f"constexpr DWORD BUILTIN_ROW_COUNT = {rows};\n",
    )
    write_if_changed(
        rows_include,
        banner + "".join(f"{{{index}, {kind}}}, // {number} {name}\n" for number, kind, index, name in standards),
    )


if __name__ == "__main__":
    main()
