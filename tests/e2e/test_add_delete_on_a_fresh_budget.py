"""Add/Delete on a fresh data directory as a user types it: the first row entered from the
drawing, an added row whose D is refused and then left empty, the closing item added, the
save and the saved file loaded by the program again."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import tmuxterm  # noqa: E402

DISPLAY_BUDGET, ADD_DELETE, END = 1, 8, 9  # menu entries counted from the top
CODE_QUESTION = "Enter code (5 letters or less). If none, press <ENTER>."


class AddDeleteOnAFreshBudget(tmuxterm.DataDirTest):
    def add_other_item(self, week):
        self.answer("Add or Delete? ('A' or 'D') (Z=Menu)", "A", enter=False)
        self.answer("Is new item a Time-Payment account? (Y/N) (Z=Menu)", "N", enter=False)
        self.answer("Which Week of the month? (1-5) (Z=Menu)", week, enter=False)

    def test_refused_done_then_enter_alone_ends_the_added_row_and_the_file_loads_again(self):
        self.pursconf_defaults()
        self.start()
        self.enter_date()
        self.choose(ADD_DELETE)
        # Nothing entered yet: the sheet enters the first row.
        self.answer(CODE_QUESTION, "RENT")
        self.answer("Enter payment required when due.", "500")
        self.answer("Enter how often paid", "W")

        # An added item: D is refused (no closing item), the row starts again, and Enter
        # alone leaves the slot a placeholder without going on to the next item's row.
        self.add_other_item("2")
        self.answer(CODE_QUESTION, "D")
        self.term.wait_for("To continue, press any key")
        self.term.type(" ")
        self.term.wait_at(24, 1, CODE_QUESTION)
        self.term.key("Enter")
        rows = self.term.wait_for("Are you done adding or deleting? (Y/N)").split("\n")
        self.assertEqual(rows[4][:8], " 2 -----", rows[4])
        self.assertEqual(rows[5].strip(), "")  # no number, no marker on the next row
        self.term.type("N")

        # The placeholder is reused for the closing item.
        self.add_other_item("2")
        self.answer(CODE_QUESTION, "MISC")
        self.answer("Is this your last Code entry? (Y/N)", "Y", enter=False)
        self.answer("Enter payment required when due.", "25")
        self.answer("Are you done adding or deleting? (Y/N)", "Y", enter=False)
        self.answer("Any changes? (Y/N)", "N", enter=False)
        self.term.wait_for("MENU")

        saved = self.data_file()
        self.assertEqual(len(saved.lines), 1236)  # 1235 lines, each ended
        self.assertEqual([saved.item_code(i) for i in (1, 2, 3)], ['"RENT"', '"MISC"', '"-----"'])
        self.assertEqual(saved.item_amounts(2)[0:2], ["25", "25"])
        self.assertEqual(saved.settings()[1:3], ["2", "0"])  # ItemCount, TimePayCount

        # The program starts again on the saved file and shows the same budget.
        self.choose(END)
        self.assertEqual(self.wait_exit(), 0)
        self.start()
        self.enter_date()
        self.choose(DISPLAY_BUDGET)
        self.answer("End of explanation. (To continue, press any key.)", " ", enter=False)
        self.answer("Which week of the month is it? (1-5) (Z=Menu) (H=Help)", "2", enter=False)
        rows = self.term.wait_for("Any changes? (Y/N)").split("\n")
        self.assertTrue(rows[3].startswith(" 1 RENT  .000   0.00       0.00   500.00 W"), rows[3])
        self.assertTrue(rows[4].startswith(" 2 MISC  .000   0.00       0.00    25.00 W"), rows[4])
        self.term.type("N")
        self.term.wait_for("MENU")
        self.choose(END)
        self.assertEqual(self.wait_exit(), 0)


if __name__ == "__main__":
    tmuxterm.main()
