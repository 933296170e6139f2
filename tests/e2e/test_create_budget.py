"""Create Budget from a fresh data directory to the saved file, then Display Budget."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing", "py"))
import tmuxterm  # noqa: E402


def lines(data):
    return data.decode("latin-1").split("\r\n")


class CreateBudget(tmuxterm.DataDirTest):
    def test_created_budget_is_saved_with_its_backup_and_displayed_again(self):
        self.pursconf_defaults()
        self.start()
        self.enter_date()
        self.create_three_item_budget()

        saved = self.read("PURSFILE")
        self.assertEqual(saved, self.read("PURSFILE.BAK"))
        f = lines(saved)
        self.assertEqual(len(f), 1236)
        self.assertEqual(f[0:4], ['"HOUSE"', '"FOOD"', '"MISC"', '"-----"'])
        self.assertEqual(f[38:40], ["0.08", "100"])           # rate and escrow of item 1
        self.assertEqual(f[138:140], ["800", "200"])          # payment and weekly amount
        self.assertEqual(f[142], "50000")                     # balance
        self.assertEqual(f[144:146], ["100", "100"])          # FOOD weekly
        self.assertEqual(f[150:152], ["50", "50"])            # MISC weekly
        self.assertEqual(f[372:376], ['"M"', '"W"', '"W"', '"0"'])
        self.assertEqual(f[415:420], ["1", "0", "0", "0", "0"])  # item 1 due in week 1
        self.assertTrue(f[1233].startswith("4,3,1,"))
        self.assertEqual(f[1234], "1,0,0")

        # The next menu opens on Initiate Income/Savings Data; go up to Display Budget.
        self.term.type("8")
        self.term.type("8")
        self.term.key("Enter")
        self.term.wait_for("End of explanation. (To continue, press any key.)")
        self.term.type(" ")
        self.answer("Which week of the month is it? (1-5) (Z=Menu) (H=Help)", "3", enter=False)
        shown = self.term.wait_for("Any changes? (Y/N)")
        rows = shown.split("\n")
        self.assertIn("- BUDGET -", rows[0])
        self.assertIn("12-20-26", rows[0])
        self.assertTrue(rows[3].startswith(" 1 HOUSE .080 100.00   50000.00   800.00 M"), rows[3])
        self.assertTrue(rows[4].startswith(" 2 FOOD  .000   0.00       0.00   100.00 W"), rows[4])
        self.assertTrue(rows[5].startswith(" 3 MISC  .000   0.00       0.00    50.00 W"), rows[5])
        self.term.type("N")
        self.term.wait_for("MENU")
        self.assertEqual(self.read("PURSFILE"), saved)
        self.choose(9)
        self.assertEqual(self.wait_exit(), 0)
        self.assert_terminal_restored()


if __name__ == "__main__":
    tmuxterm.main()
