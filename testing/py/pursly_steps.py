"""Steps through pursly that several end-to-end and fault tests take: a bank statement written
as OFX, its import from the menu, and the void of an entry from the Register."""

IMPORT = 8  # the menu's last entry, Import bank statement, from 0

_OFX_HEADER = ("OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\n"
               "CHARSET:1252\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n")


def ofx_transaction(fitid, date, amount, name, check=None):
    """One STMTTRN: the bank's id, its date (YYYYMMDD), the signed amount, the payee and the
    check number, if any."""
    kind = "CHECK" if check else ("CREDIT" if amount > 0 else "DEBIT")
    return ("<STMTTRN><TRNTYPE>%s<DTPOSTED>%s<TRNAMT>%.2f<FITID>%s%s<NAME>%s</STMTTRN>\n"
            % (kind, date, amount, fitid, "<CHECKNUM>%s" % check if check else "", name))


def ofx_statement(transactions, closing, start, end, account="55501234"):
    """An OFX 1.x (SGML) statement of one checking account: transactions as ofx_transaction
    takes them, from start to end (YYYYMMDD), with the closing balance."""
    return (_OFX_HEADER
            + "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>"
            "<DTSERVER>%s<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\n" % end
            + "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
            "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>121000248<ACCTID>%s"
            "<ACCTTYPE>CHECKING</BANKACCTFROM>\n" % account
            + "<BANKTRANLIST><DTSTART>%s<DTEND>%s\n" % (start, end)
            + "".join(ofx_transaction(*t) for t in transactions)
            + "</BANKTRANLIST><LEDGERBAL><BALAMT>%.2f<DTASOF>%s</LEDGERBAL>\n" % (closing, end)
            + "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n")


def import_statement(test, bar_on, offered="bank.ofx"):
    """From pursly's menu, its bar on the row bar_on: Import bank statement, the file offered
    (the newest statement in the data directory) taken."""
    test.term.wait_for("* Import bank statement")
    test.choose(IMPORT, bar_on)
    test.answer("Statement file (ENTER=%s) (Z=Menu)" % offered, "")


def void_entry(test, question):
    """From the Register's list, its marker on the entry: the entry's detail, V, the question
    that says what the void puts back answered Y, and the key after it. Returns the detail's
    screen and the question's."""
    test.term.key("Enter")
    detail = test.term.wait_for("ENTRY No. ")
    test.term.type("V")
    asked = test.term.wait_for(question)
    test.term.type("Y")
    test.answer("The entry is voided. Press any key.", " ", enter=False)
    return detail, asked
