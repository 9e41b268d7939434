#!/usr/bin/env python3
# Makes the property table of the core from data/form_properties.txt, so that the text file is the one place
# a property of forms and elements is named, given its kind and given the blocks of the text export that
# write it:
#   form_property_table.h  PROPERTY_<name> for each property, and FORM_PROPERTY_ROWS, one row for each
#                          number from 0 to the highest (a number the file does not list has no name)
# Usage: gen_properties.py PROPERTIES_TXT TABLE_HEADER
# A fault of the file is reported as "file:line: what" and fails the build.
import os
import re
import sys

sys.dont_write_bytecode = True  # the source tree stays as it is
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_standards import fail, write_if_changed  # noqa: E402

KINDS = {"text": "true", "number": "false"}
EXPORTS = {"form": (True, False), "element": (False, True), "both": (True, True), "none": (False, False)}
NAME = re.compile(r"[A-Z0-9_]+$")


def read_properties(path):
    properties = []  # (number, is text, export, name)
    names = set()
    with open(path, encoding="ascii") as f:
        for line_number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            where = f"{path}:{line_number}"
            fields = line.split("\t")
            if len(fields) != 4 or not fields[0].isdigit():
                fail(where, "expected number, kind, export and name, separated by one TAB")
            number, kind, export, name = int(fields[0]), fields[1], fields[2], fields[3]
            if properties and number <= properties[-1][0]:
                fail(where, f"property {number} does not come after {properties[-1][0]}")
            if kind not in KINDS:
                fail(where, f"unknown kind {kind}")
            if export not in EXPORTS:
                fail(where, f"unknown export {export}")
            if not NAME.match(name) or name in names:
                fail(where, f"the name {name} is not A-Z, 0-9 and '_', or is given twice")
            names.add(name)
            properties.append((number, kind, export, name))
    if not properties:
        fail(path, "no properties")
    return properties


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: gen_properties.py PROPERTIES_TXT TABLE_HEADER")
    source, header = sys.argv[1:]
    properties = read_properties(source)
    by_number = {number: (kind, export, name) for number, kind, export, name in properties}
    count = properties[-1][0] + 1

    out = ["// Made by devtools/gen-standards/gen_properties.py from data/form_properties.txt at build time.\n",
           "#pragma once\n\n#include \"platform/base/types.h\"\n\n",
           "// The properties of forms and elements by name.\n"]
    for number, kind, _, name in properties:
        out.append(f"constexpr DWORD PROPERTY_{name} = {number}; // {kind}\n")
    out.append("\n// One row for each property number from 0 to FORM_PROPERTY_COUNT - 1, at its number: whether the\n"
               "// system knows it, whether its value is a text, and whether the text export writes it in a form's\n"
               "// block and in an element's.\n"
               "struct FormPropertyRow {\n    bool known;\n    bool text;\n    bool ofForms;\n    bool ofElements;\n};\n"
               f"constexpr DWORD FORM_PROPERTY_COUNT = {count};\n"
               "inline constexpr FormPropertyRow FORM_PROPERTY_ROWS[FORM_PROPERTY_COUNT] = {\n")
    for number in range(count):
        if number not in by_number:
            out.append(f"    {{false, false, false, false}}, // {number}\n")
            continue
        kind, export, name = by_number[number]
        of_forms, of_elements = EXPORTS[export]
        flags = ", ".join("true" if flag else "false" for flag in (of_forms, of_elements))
        out.append(f"    {{true, {KINDS[kind]}, {flags}}}, // {number} {name}\n")
    out.append("};\n")
    write_if_changed(header, "".join(out))


if __name__ == "__main__":
    main()
