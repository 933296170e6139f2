#!/usr/bin/env python3
"""Fails when an include of a C or C++ source climbs out of its folder with "../": every header
is named from the top of the tree (store/data_file.h), through the include directory of the
layer that may use it, so a climbing include would step round the layering. Looks at every C
and C++ file under the given root (default: the checkout), build folders (any folder holding a
CMakeCache.txt) and hidden folders left out."""
import os
import re
import sys

SOURCES = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".inc")
INCLUDE = re.compile(r'^\s*#\s*(?:include|include_next)\s*[<"]([^>"]*)[>"]')


def climbs(line):
    found = INCLUDE.match(line)
    return bool(found) and re.search(r"(^|[/\\])\.\.([/\\]|$)", found.group(1)) is not None


# The pattern itself, on the forms it must tell apart.
for line, expected in [('#include "../store/budget_model.h"', True),
                       ('  #  include <console/../store/x.h>', True),
                       ('#include "items/..\\x.h"', True),
                       ('#include ".."', True),
                       ('#include "store/budget_model.h"', False),
                       ('#include <ncursesw/curses.h>', False),
                       ('#include "store/x..h"', False),
                       ('// #include "../x.h" was here', False)]:
    assert climbs(line) == expected, line


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    found, files = [], 0
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if not d.startswith(".") and
                               not os.path.exists(os.path.join(folder, d, "CMakeCache.txt")))
        for name in sorted(names):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(folder, name)
            files += 1
            with open(path, encoding="latin-1") as f:
                for number, line in enumerate(f, 1):
                    if climbs(line):
                        found.append("%s:%d: %s" % (os.path.relpath(path, root), number,
                                                    line.strip()))
    for line in found:
        print(line)
    if found:
        print("%d includes climb out of their folder with ../: name the header from the top of "
              "the tree (folder/header.h)" % len(found))
        return 1
    print("includes: %d C and C++ files, none climbs out of its folder" % files)
    return 0


if __name__ == "__main__":
    sys.exit(main())
