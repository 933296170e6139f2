"""On a budget saved through the program: a payment corrected through the grid, then an item
added and another deleted, each checked on the sheet and in the saved file."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import tmuxterm  # noqa: E402

DISPLAY_BUDGET, ADD_DELETE, END = 1, 8, 9  # menu entries counted from the top


class AddDeleteCorrect(tmuxterm.DataDirTest):
    def test_corrected_payment_added_and_deleted_items_reach_the_saved_file(self):
        self.pursconf_defaults()
        self.start()
        self.enter_date()
        self.create_three_item_budget()
        created = self.data_file()

        # Display Budget; the menu opens on Initiate Income/Savings Data, two rows below.
        self.term.type("88")
        self.wait_highlighted("* Display Budget")
        self.term.key("Enter")
        self.answer("End of explanation. (To continue, press any key.)", " ", enter=False)
        self.answer("Which week of the month is it? (1-5) (Z=Menu) (H=Help)", "3", enter=False)
        self.answer("Any changes? (Y/N)", "Y", enter=False)

        # The grid opens on the code of item 1; down to FOOD, right to its payment.
        self.term.wait_at(4, 3, ">")
        self.term.type("2")
        self.term.wait_at(5, 3, ">")
        self.term.type("6")
        rows = self.term.wait_at(5, 32, ">")
        self.assertEqual(rows[3][2], " ")  # the marker left row 4
        self.term.type("R")
        self.term.wait_for("Enter payment required when due.")
        self.assertEqual(self.term.row(5)[32:40], " " * 8)  # the old payment is wiped first
        self.term.type("120")
        self.term.key("Enter")
        # The corrected payment goes on through the frequency, the due week and the arrears.
        self.answer("Enter how often paid", "M")
        self.answer("Wk of month bill is due (1-4)", "4", enter=False)
        self.answer("Enter No. of payments in arrears", "1")
        self.term.wait_for("R=Ready to correct")
        row = self.term.row(5)
        self.assertEqual(row[32:42], "  120.00 M", row)
        self.assertEqual(row[43:52], "  -180.00", row)  # 30.00 x -2 (week 3, due 4) - 120.00
        self.term.type("D")
        self.term.wait_at(4, 3, ">")
        self.answer("Any changes? (Y/N)", "N", enter=False)
        self.term.wait_for("MENU")

        corrected = self.data_file()
        self.assertEqual(corrected.to_bytes(), self.read("PURSFILE.BAK"))
        self.assertEqual(corrected.item_amounts(2)[0:2], ["120", "30"])
        self.assertEqual(corrected.item_amount(2, 6), "-180")
        self.assertEqual(corrected.item_freq(2), '"M"')
        self.assertEqual(corrected.week_flags(2), ["0", "0", "0", "1", "0"])
        changed = [n for n in range(1, 1236) if corrected.line(n) != created.line(n)]
        self.assertEqual(changed, [corrected.item_amount_line(2, 1),
                                   corrected.item_amount_line(2, 2),
                                   corrected.item_amount_line(2, 6),
                                   corrected.item_freq_line(2),
                                   corrected.week_flag_line(2, 4)])

        # Add an other item: MISC moves from slot 3 to 4 and the new row is typed in slot 3.
        self.choose(ADD_DELETE)
        self.answer("dd or ", "A", enter=False)
        self.answer("Is new item a Time-Payment account? (Y/N) (Z=Menu)", "N", enter=False)
        self.term.wait_at(7, 1, " 4 MISC")
        self.assertEqual(self.term.row(6)[3:52], " " * 49)
        self.enter_weekly_item("3", "GAS", "40")
        self.answer("Are you done adding or deleting? (Y/N)", "N", enter=False)

        # Delete FOOD, item 2 of 4.
        self.answer("dd or ", "D", enter=False)
        self.answer("Enter # of Budget-item you wish to delete.(1- 4 ) (Z=Menu)", "2")
        self.term.wait_for("Are you done adding or deleting? (Y/N)")
        rows = self.term.rows()
        self.assertTrue(rows[3].startswith(" 1 HOUSE .080 100.00   50000.00   800.00 M"), rows[3])
        self.assertTrue(rows[4].startswith(" 2 ----- .000   0.00       0.00     0.00 -      0.00"),
                        rows[4])
        self.assertTrue(rows[5].startswith(" 3 GAS   .000   0.00       0.00    40.00 W"), rows[5])
        self.assertTrue(rows[6].startswith(" 4 MISC  .000   0.00       0.00    50.00 W"), rows[6])
        self.term.type("Y")
        self.answer("Any changes? (Y/N)", "N", enter=False)
        self.term.wait_for("MENU")

        saved = self.data_file()
        self.assertEqual(saved.to_bytes(), self.read("PURSFILE.BAK"))
        self.assertEqual(saved.settings()[1:3], ["4", "1"])  # ItemCount, TimePayCount
        self.assertEqual([saved.item_code(i) for i in range(1, 6)],
                         ['"HOUSE"', '"-----"', '"GAS"', '"MISC"', '"-----"'])
        self.assertEqual([saved.item_freq(i) for i in range(1, 6)],
                         ['"M"', '"-"', '"W"', '"W"', '"0"'])
        # Item 1 is untouched; the deleted slot holds zeros with its fourth column kept.
        self.assertEqual([saved.item_terms(1, 1), saved.item_terms(1, 2)], ["0.08", "100"])
        self.assertEqual(saved.item_amounts(1), created.item_amounts(1))
        self.assertEqual(saved.item_amounts(2), ["0", "0", "0", corrected.item_amount(2, 4),
                                                 "0", "0"])
        self.assertEqual([saved.item_terms(2, 1), saved.item_terms(2, 2)], ["0", "0"])
        self.assertEqual(saved.week_flags(2), ["0"] * 5)
        self.assertEqual(saved.month_flags(2), ["0"] * 12)
        self.assertEqual(saved.item_amounts(3), ["40", "40", "0", "0", "0", "0"])
        self.assertEqual(saved.item_amounts(4), created.item_amounts(3))  # MISC, moved
        self.assertEqual(saved.week_flags(4), created.week_flags(3))

        self.choose(END)
        self.assertEqual(self.wait_exit(), 0)
        self.wait_settings_noted()
        self.assert_terminal_restored()


if __name__ == "__main__":
    tmuxterm.main()
