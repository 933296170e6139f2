#!/usr/bin/env python3
"""Writes the seed corpus of the key fuzzer (fuzz/corpus/keys): one session per menu
action and a few ways through each, in the byte form of key_stream.h.

The first byte picks the session: bits 0-3 the month of the start-up date, bits 4-5 the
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


# A creation run of two items on a blank file: one time-payment account and the closing
# item, answered field by field, then "no changes", the next-step key and the save.
CREATE_TWO = ("1\n" "2\n"
              "MORTG\n" "8\n" "120\n" "80000\n" "900\n" "M\n" "1\n" "0\n"
              "MISC\n" "40\n" "0\n"
              "D\n" "N" " ")

SEEDS = {
    # Action 1: Create Budget.
    "create-two-items": (BLANK | 3, menu(1) + CREATE_TWO + END_SESSION),
    "create-help-and-error": (BLANK | 4, menu(1) + "1\n2\nH\n \nCAR\nx7\n \n7\nE\nD\n" + END_SESSION),
    "create-abort-save": (BLANK | 5, menu(1) + "1\n2\nFOOD\nZY" + END_SESSION),
    "create-abort-no-save": (SMALL | 6, menu(1) + "0\n1\nZN" + END_SESSION),
    "create-printer": (BLANK | PRINTER | 7, menu(1) + CREATE_TWO + "YD  " + END_SESSION),
    # Action 2: Display Budget / Change part of a Budget item.
    "display-budget": (SMALL | 1, menu(2) + "N" + END_SESSION),
    "change-budget-grid": (SMALL | 2, DOWN * 2 + "\n" + "Y" + "2266R" + "150\n" + "D" + "N" + END_SESSION),
    "display-full-budget": (FULL | 8, menu(2) + "Y" + "2222666R" + "12\nM\n2\n0\n" + "DN" + END_SESSION),
    "display-budget-printer": (SMALL | PRINTER | 9, menu(2) + "NYD " + "N" + END_SESSION),
    # Action 3: Initiate Income/Savings Data.
    "income-initiate": (SMALL | 10, menu(3) + "SALRY\n1800\n2\nD\n" + "N" + "N" + " " +
                        "4000\nEMERG\n1500\nD\n" + "N" + "612.34\n" + "N" + " " + END_SESSION),
    "income-initiate-blank": (BLANK | 11, menu(3) + "D\nN N D\nN N  " + END_SESSION),
    "income-revise-budget": (SMALL | 0, menu(3) + "D\nN" + "B" + CREATE_TWO + END_SESSION),
    # Action 4: Display Income and Savings / Change Income or Savings item.
    "income-display": (SMALL | 1, menu(4) + "N" + " " + "N" + "N" + END_SESSION),
    "income-change": (SMALL | 2, DOWN * 5 + "\n" + "Y" + "26R" + "2000\n" + "D" + "N" + " " +
                      "Y" + "2R" + "900\n" + "D" + "N" + END_SESSION),
    "income-display-full": (FULL | PRINTER | 3, menu(4) + "N I N N YD " + END_SESSION),
    # Action 5: Load PURSLY Program (the program ends).
    "load-sibling": (SMALL | 4, menu(5)),
    # Action 6: Zero all values.
    "zero-all-yes": (SMALL | 5, menu(6) + "Y" + END_SESSION),
    "zero-all-no": (FULL | 6, menu(6) + "N" + END_SESSION),
    "zero-then-create": (SMALL | 7, menu(6) + "Y" + menu(1) + CREATE_TWO + END_SESSION),
    # Action 7: Add/Delete entire Budget item.
    "add-item": (SMALL | 8, menu(7) + "A" + "3\n" + "GAS\n60\nM\n2\n0\n" + "Y" + "N" + END_SESSION),
    "delete-item": (SMALL | 9, menu(7) + "D" + "3\n" + "Y" + "N" + END_SESSION),
    "add-delete-menu": (FULL | 10, menu(7) + "xZ" + END_SESSION),
    # Action 8: End Session.
    "end-session": (SMALL | 11, END_SESSION),
    "end-session-after-refused-date": (BLANK | REFUSED_DATE | 0, "48Y\x1b\x00H\x00P" + END_SESSION),
    # Z and Y tokens of the weighted table, a typed double quote, Ctrl-C and Ctrl-Break.
    "quote-in-code": (BLANK | 1, menu(1) + "1\n2\n" + 'A"B\n' + "\x03\x00\x00" + "\x80\x82" + END_SESSION),
    "quote-in-income": (SMALL | 2, menu(3) + 'SA"L\n' + "\x80\x82" + END_SESSION),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "keys")
    os.makedirs(out, exist_ok=True)
    for name, (head, keys) in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([head]) + keys.encode("latin-1"))


if __name__ == "__main__":
    main()
