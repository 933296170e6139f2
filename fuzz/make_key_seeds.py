#!/usr/bin/env python3
"""Writes the seed corpus of the key fuzzer (fuzz/corpus/keys): one session per menu
action and a few ways through each, in the byte form of key_stream.h.

The first byte picks the session: bits 0-3 the month of the start-up date (12..15: the
sibling program missing), bits 4-5 the
data file (0 blank slots, 1 small budget, 2 full budget), bit 6 a refused date first,
bit 7 a printer fitted. The rest are keys: printable characters as themselves, '\\n' is
Enter, '\\x00' + scan code a key without a character code.

Usage: fuzz/make_key_seeds.py [DIR]   (default: the corpus folder beside this script)
"""
import os
import sys

BLANK, SMALL, FULL = 0x00, 0x10, 0x20
REFUSED_DATE, PRINTER = 0x40, 0x80

DOWN = "2"
END_SESSION = DOWN * 9 + "\n"


def menu(action):
    """Keys that choose menu action 1..8 from a fresh menu (bar on entry 1)."""
    rows = {1: 0, 2: 1, 3: 3, 4: 4, 5: 6, 6: 7, 7: 8, 8: 9}
    return DOWN * rows[action] + "\n"


# The start of a creation run: one time-payment account, any key after the long
# explanation of the week question, week 2.
CREATE_START = "1\n" " " "2"

# The scripted user's seeds (write_key_seeds, user-*) complete every action; these add the
# odd paths a user also takes.
SEEDS = {
    "create-abort-save": (BLANK | 5, menu(1) + CREATE_START + "Z" + "Y" + END_SESSION),
    "create-abort-no-save": (SMALL | 6, menu(1) + CREATE_START + "Z" + "N" + END_SESSION),
    "create-help-pages": (BLANK | 4, menu(1) + CREATE_START + "H\n" + "    " + "Y" * 3 + "N" * 3 +
                          "LOAN\nH\n  .07\n" + END_SESSION),
    "create-refused-numbers": (BLANK | 7, menu(1) + "x\n " + "9" + CREATE_START + "LOAN\n" +
                               "1.5\n \n.07\nabc\n \n25\n-3\n \n5000\n" + END_SESSION),
    "create-count-too-large": (BLANK | 8, menu(1) + "99\n" + " 2" + "ZN" + END_SESSION),
    "display-abort": (SMALL | 1, menu(2) + " 2" + "Z" + "N" + " " + END_SESSION),
    "grid-walk": (FULL | 2, menu(2) + " 2" + "Y" + "6" * 12 + "2" * 40 + "4" * 12 + "8" * 40 +
                  "R" + "\n" + "D" + "N" + END_SESSION),
    "income-abort": (SMALL | 3, menu(3) + "Z" + "N" + END_SESSION),
    "income-revise-budget": (FULL | 9, menu(3) + "D\n" + "N" + " " + "B\n" + END_SESSION),
    "income-revise-income": (FULL | 10, menu(3) + "D\n" + "N" + " " + "I\n" + "D\nN N\n" + END_SESSION),
    "add-delete-menu-z": (FULL | 10, menu(7) + "xZ" + END_SESSION),
    "add-into-full-budget": (FULL | 11, menu(7) + "A" + "N" + "  " + END_SESSION),
    "delete-out-of-range": (SMALL | 0, menu(7) + "D" + "0\n" + "99\n" + "abc\n" + "Z" + END_SESSION),
    "end-session-after-refused-date": (BLANK | REFUSED_DATE | 0, "48Y\x1b\x00H\x00P" + END_SESSION),
    # The hand-over with the sibling program missing (month nibble 12): "File not found".
    "load-sibling-missing": (SMALL | 12, menu(5) + " "),
    # A typed double quote where texts are stored: it must never reach a saved file.
    "quote-in-code": (BLANK | 1, menu(1) + CREATE_START + 'L"AN\n' + "\x80\x82" + END_SESSION),
    "quote-in-income": (SMALL | 2, menu(3) + 'WA"ES\n' + "\x80\x82" + END_SESSION),
    "quote-in-reserve": (SMALL | 3, menu(3) + "D\nN N" + "4000\n" + 'EM"RG\n' + "\x80\x82" + END_SESSION),
    # Control keys (Ctrl-C, Ctrl-Break, Ctrl-Z, Ctrl-\\) at the menu and inside answers.
    "control-keys": (SMALL | 4, "\x03\x00\x00\x1a\x1c" + menu(1) + "\x03\x00\x00" + CREATE_START +
                     "\x03\x1a\n" + "Z" + "N" + END_SESSION),
    # Long typed answers and two-character keys everywhere a line is read.
    "long-answers": (SMALL | 5, menu(3) + "X" * 300 + "\n" + " " + "\x00;\x00<\x00G\x00O" * 20 +
                     "\b" * 50 + "\n" + END_SESSION),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "keys")
    os.makedirs(out, exist_ok=True)
    for name, (head, keys) in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([head]) + keys.encode("latin-1"))


if __name__ == "__main__":
    main()
