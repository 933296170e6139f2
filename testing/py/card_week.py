"""A week of pursly with a card payment the bank has not shown yet, for the tests of clearing
and reconciling: the small fixture with 1000.00 in MORTG's envelope, then, from pursly's
menu on the week's day (09-15-92), the register opened, MORTG paid 300.00 by check 101 and
87.45 by card."""

import subprocess

import tmuxterm

DAY = "09-15-92"
PAY, CHECKING, END_SESSION = 1, 4, 7  # rows of pursly's menu, from 0
# Checking as the statement shows it: without the card payment.
STATEMENT = "312.34"


def write_fixture(test):
    subprocess.run([tmuxterm.binary("write_fixture"), test.dir, "small"], check=True)
    data = test.data_file()
    data.set_line(data.item_amount_line(1, 3), "1000")
    test.write_data_file(data)


def pay_the_week(test):
    """From the date just typed at the first start to the menu again, its bar on Pay (the
    menu's bar stays on the action last used)."""
    test.answer("There is no register yet: it begins now.", " ", enter=False)
    for amount, note, bar_on in (("300", "chk 101", 0), ("87.45", "card", PAY)):
        test.term.wait_for("* End Session")
        test.choose(PAY, bar_on)
        test.answer("ENTER=Pay this item.", "")
        test.answer("Amount paid (ENTER=", amount)
        test.answer("Note: check number or shop (ENTER=none) (Z=Menu)", note)
        test.answer("The payment is recorded. Press any key.", " ", enter=False)
    test.term.wait_for("* End Session")
