#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bank/statement.h"
#include "base/safe_write.h"
#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"
#include "pursly/help_texts.h"
#include "pursly/import_plan.h"
#include "pursly/pursly.h"
#include "pursly/test_fixtures.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using ::testing::HasSubstr;

struct Trn {
    const char* id;
    const char* date;  // yyyymmdd
    const char* amount;
    const char* name;
};

// An OFX 1.x statement of one checking account, closing at closing.
std::string Ofx(const std::vector<Trn>& transactions, const char* closing = "500.00") {
    std::string text =
        "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\n"
        "CHARSET:1252\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n"
        "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>"
        "<DTSERVER>20261231<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\n"
        "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
        "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>555<ACCTTYPE>CHECKING"
        "</BANKACCTFROM>\n<BANKTRANLIST><DTSTART>20261201<DTEND>20261231\n";
    for (const Trn& t : transactions)
        text += std::string("<STMTTRN><TRNTYPE>OTHER<DTPOSTED>") + t.date + "<TRNAMT>" + t.amount +
                "<FITID>" + t.id + "<NAME>" + t.name + "</STMTTRN>\n";
    return text + "</BANKTRANLIST><LEDGERBAL><BALAMT>" + closing +
           "<DTASOF>20261231</LEDGERBAL>\n</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
}

void Write(const std::string& name, const std::string& text) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

class ImportTest : public ::testing::Test, public pursly_testing::PurslyScreenTest {
  protected:
    void SetUp() override {
        StartOn(20);
        // The register begins as at any first start, with its opening entry.
        keys.Type(" ");
        CheckRegister();
        file_before = DataFileNow();
        register_before = RegisterNow();
    }
    // Back at the menu with the model, the data file and the register as they were.
    void ExpectNothingNew(const BudgetModel& before) const {
        EXPECT_EQ(AbortToMenu, 1);
        EXPECT_TRUE(Model == before);
        EXPECT_TRUE(DataFileNow() == file_before);
        EXPECT_EQ(RegisterNow(), register_before);
        EXPECT_FALSE(Session.pending.has_value());
    }
    std::string register_before;
};

// What the bank gives as a statement but is none: one message naming the file (and the line
// where one is to blame), then back at the menu with nothing recorded.
TEST_F(ImportTest, AFileThatIsNoStatementIsRefusedByNameWithNothingRecorded) {
    struct Case {
        const char* name;
        std::string text;
        const char* said;
    };
    const Case kCases[] = {
        {"notes.ofx", "Dear customer,\nhere is your statement.\n", "notes.ofx"},
        {"cut.ofx", Ofx({{"A1", "20261214", "-12.00", "SHOP"}}).substr(0, 420), "cut.ofx"},
        {"empty.qfx", "", "empty.qfx"},
    };
    const BudgetModel before = Model;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.text);
        AbortToMenu = 0;
        keys.Type(std::string(c.name) + "\r").Snap().Type(" ");
        ImportStatement();
        EXPECT_THAT(LastSnap().RowText(24), HasSubstr(c.said));
        ExpectNothingNew(before);
    }
    // A directory where a statement is asked for, and a name that is not there.
    std::filesystem::create_directory("folder.ofx");
    keys.Type("folder.ofx\r").Snap().Type(" ");
    AbortToMenu = 0;
    ImportStatement();
    EXPECT_THAT(LastSnap().RowText(24), HasSubstr("folder.ofx"));
    ExpectNothingNew(before);
}

TEST_F(ImportTest, NewTransactionsAreSetOneByOneAndRecordedAsOneActionWithTheirIds) {
    Write("PURSFILE.payees", "corner = PHONE\n");
    Write("dec.ofx", Ofx({{"A1", "20261214", "-12.00", "CORNER SHOP"},
                          {"A2", "20261215", "-30.00", "GROCER"},
                          {"A3", "20261216", "250.00", "REFUND"},
                          {"A4", "20261217", "-5.00", "ATM"}}));
    const pursly::Cents checking = pursly::CheckingCents();
    const pursly::Cents misc = pursly::EnvelopeOf(pursly::MiscSlot());
    // ENTER takes the newest file; CORNER SHOP as remembered, GROCER from FOOD on the sheet,
    // REFUND as income into MISC, ATM skipped, then recorded.
    keys.Snap().Type("\r").Snap().Type("\r").Type("E").Type("N").Type("2\r").Snap();
    keys.Type("M").Type("K").Snap().Type("A").Snap().Type("Y").Snap().Type(" ").Snap().Type("Z");
    ImportStatement();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24), "Statement file (ENTER=dec.ofx) (Z=Menu) (H=Help)?");
    const Screen& list = keys.Snapshot(1);
    EXPECT_EQ(list.RowTrimmed(3), "0 matched, 0 recorded already, 4 new.");
    EXPECT_EQ(list.RowTrimmed(5),
              " 12-14-26  CORNER SHOP                        -12.00  pay PHONE (remembered)");
    EXPECT_EQ(list.RowTrimmed(7), " 12-16-26  REFUND                             250.00  income");
    EXPECT_EQ(list.RowTrimmed(8), " 12-17-26  ATM                                 -5.00  skip");
    EXPECT_THAT(keys.Snapshot(2).RowText(6), HasSubstr("pay FOOD"));
    EXPECT_THAT(keys.Snapshot(3).RowText(7), HasSubstr("income to MISC"));
    EXPECT_THAT(keys.Snapshot(3).RowText(8), HasSubstr("skip"));
    EXPECT_EQ(keys.Snapshot(4).RowTrimmed(24),
              "Record the statement as the list shows it? (Y/N) (H=Help)");
    EXPECT_EQ(keys.Snapshot(5).RowTrimmed(24), "The statement is imported. Press any key.");
    // The reconcile follows with the statement's balance, the opening ticked; Z leaves it with
    // the import recorded.
    EXPECT_EQ(LastSnap().RowTrimmed(3), "Statement balance                          500.00");
    EXPECT_THAT(LastSnap().RowText(9), HasSubstr("\xFB 12-20-26  Opening balances"));
    AbortToMenu = 0;

    EXPECT_EQ(pursly::CheckingCents(), checking - 1200 - 3000 + 25000);
    EXPECT_EQ(pursly::EnvelopeOf(pursly::MiscSlot()), misc + 25000);
    pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
    EXPECT_FALSE(pursly::CheckAssertions(read).has_value());
    ASSERT_EQ(read.entries.size(), 4u);  // the opening and the three
    read.entries.erase(read.entries.begin());
    // Dated before the opening entry of the 20th, each is written at its date and keeps its
    // own in the description, as any entry for an earlier day.
    EXPECT_EQ(read.entries[0].description, "Payment PHONE CORNER SHOP (for 2026-12-14)");
    EXPECT_EQ(read.entries[1].description, "Payment FOOD GROCER (for 2026-12-15)");
    EXPECT_EQ(read.entries[2].description, "Deposit REFUND (for 2026-12-16)");
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_TRUE(read.entries[k].cleared);
        EXPECT_EQ(read.entries[k].bank_ids, std::vector<std::string>{"A" + std::to_string(k + 1)});
    }
    // The payee given an envelope is remembered; the data file holds what the register says.
    EXPECT_THAT(testing_support::ReadFileText(PayeeRulesFileName), HasSubstr("GROCER = FOOD"));
    const BudgetModel in_memory = Model;
    LoadDataFile();
    EXPECT_TRUE(Model == in_memory);

    // The same file again: only the skipped withdrawal is new, and Z leaves it.
    const std::string register_text = RegisterNow();
    keys.Type("dec.ofx\r").Snap().Type("Z");
    ImportStatement();
    EXPECT_EQ(LastSnap().RowTrimmed(3), "0 matched, 3 recorded already, 1 new.");
    EXPECT_EQ(AbortToMenu, 1);
    EXPECT_EQ(RegisterNow(), register_text);
}

TEST_F(ImportTest, ZAnywhereRecordsNothingAndAStatementAllRecordedSaysSo) {
    Write("dec.ofx", Ofx({{"A1", "20261214", "-12.00", "SHOP"}}));
    const BudgetModel before = Model;
    for (const char* script : {"Z\r", "\rZ", "\rEZ", "\rA\rZ"}) {
        SCOPED_TRACE(script);
        AbortToMenu = 0;
        keys.Type(script);
        ImportStatement();
        ExpectNothingNew(before);
        EXPECT_FALSE(std::filesystem::exists(PayeeRulesFileName));
    }
    // Money in is no payment, money out no income: said, and the line stays as it was.
    Write("dec.ofx", Ofx({{"A1", "20261214", "-12.00", "SHOP"}, {"A2", "20261214", "9", "IN"}}));
    AbortToMenu = 0;
    keys.Type("\r").Type("I").Snap().Type(" ").Type("2").Type("E").Snap().Type(" ").Type("Z");
    ImportStatement();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24),
              "Money out is a payment from an envelope or a move to savings. Press any key.");
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(24),
              "Money in is income or a move from savings, not a payment. Press any key.");
    ExpectNothingNew(before);
}

TEST_F(ImportTest, AnEntryAmongSeveralIsChosenAndMarkedCleared) {
    // Two payments of 20.00 from FOOD on the 20th and the 21st; the bank's of the 21st may be
    // either, the nearest first.
    for (int k = 0; k < 2; ++k) {
        keys.Type("N").Type("2\r").Type("20\r").Type("Y").Type("\r").Type(" ");
        Session.today = pursly::MakeBudgetDay(2026, 12, 20 + k);
        PayBill();
    }
    Write("dec.ofx", Ofx({{"B1", "20261221", "-20.00", "FOOD MART"}}));
    keys.Type("\r").Snap().Type("2\r").Snap().Type("Y").Snap().Type(" ").Type("Z");
    ImportStatement();
    const Screen& choice = keys.Snapshot(0);
    EXPECT_EQ(choice.RowTrimmed(4), "  12-21-26  FOOD MART                          -20.00");
    EXPECT_THAT(choice.RowText(8), HasSubstr(" 1  12-21-26  Payment FOOD"));
    EXPECT_THAT(choice.RowText(9), HasSubstr(" 2  12-20-26  Payment FOOD"));
    EXPECT_EQ(choice.RowTrimmed(24),
              "Which entry is it (1-2), S=Leave it for later (Z=Menu) (H=Help)?");
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(3), "1 matched, 0 recorded already, 0 new.");
    const pursly::RegisterRead read = pursly::ReadRegister(pursly::RegisterFileName);
    ASSERT_EQ(read.entries.size(), 3u);  // the opening and the two payments
    EXPECT_TRUE(read.entries[1].cleared);
    EXPECT_FALSE(read.entries[2].cleared);
    EXPECT_EQ(read.entries[1].bank_ids, std::vector<std::string>{"B1"});
    EXPECT_TRUE(read.entries[2].bank_ids.empty());
}

// A bank's CSV met for the first time: its columns asked on one screen with the guesses filled
// in, kept in the bank's mapping file and used again without a question.
TEST_F(ImportTest, ACsvLayoutIsAskedOnceAndKeptPerBank) {
    Write("dec.csv",
          "Date;Description;Amount;Balance\n14.12.2026;SHOP;-12,50;487,50\n"
          "15.12.2026;\"CAFE; BAR\";-3,00;484,50\n");
    const std::string answers = "First Bank\r\r\r\r\r\r\r\r\r\r\r";
    keys.Type("dec.csv\r").Snap().Type(answers).Snap().Type("Z");
    ImportStatement();
    const Screen& asked = keys.Snapshot(0);
    EXPECT_EQ(asked.RowTrimmed(3), " Date;Description;Amount;Balance");
    EXPECT_EQ(asked.RowTrimmed(24), "Your bank's name (Z=Menu) (H=Help)?");
    const Screen& list = keys.Snapshot(1);
    EXPECT_EQ(list.RowTrimmed(5), " 12-14-26  SHOP                               -12.50  skip");
    EXPECT_EQ(list.RowTrimmed(6), " 12-15-26  CAFE; BAR                           -3.00  skip");
    EXPECT_TRUE(std::filesystem::exists("first-bank.csvmap"));
    // The next import of the bank's file asks nothing of its columns.
    keys.Type("dec.csv\r").Snap().Type("Z");
    ImportStatement();
    EXPECT_EQ(LastSnap().RowTrimmed(3), "0 matched, 0 recorded already, 2 new.");
    EXPECT_EQ(RegisterNow(), register_before);
    // Another bank's file, which the known columns do not fit: said, then the bank asked.
    Write("other.csv", "when,what,paid\n2026-12-14,TEA,-2.00\n");
    keys.Type("other.csv\r").Snap().Type(" ").Snap().Type("Z\r");
    ImportStatement();
    EXPECT_THAT(keys.Snapshot(keys.SnapshotCount() - 2).RowText(24), HasSubstr("other.csv, line"));
    EXPECT_EQ(LastSnap().RowTrimmed(24),
              "Which bank's file is it (a new name asks its columns) (Z=Menu) (H=Help)?");
}

// The CSV screen's refusals: a separator, a column and a date format it cannot take are asked
// again; Z there leaves with no mapping kept.
TEST_F(ImportTest, TheCsvScreenRefusesWhatItCannotTakeAndZKeepsNothing) {
    Write("dec.csv", "Date,Payee,Amount\n12/14/2026,SHOP,-12.50\n");
    const BudgetModel before = Model;
    keys.Type("dec.csv\r").Type("Bank\r").Type("colon\r").Snap().Type(" ").Type("\r");
    keys.Type("\r\r").Type("dd.yy\r").Snap().Type(" ").Type("\r").Type("9\r").Snap().Type(" ");
    keys.Type("Z\r");
    ImportStatement();
    EXPECT_EQ(keys.Snapshot(0).RowTrimmed(24), "Your entry, colon is in error. Press any key");
    EXPECT_EQ(keys.Snapshot(1).RowTrimmed(24), "Your entry, dd.yy is in error. Press any key");
    EXPECT_EQ(keys.Snapshot(2).RowTrimmed(24), "Your entry, 9 is in error. Press any key");
    ExpectNothingNew(before);
    EXPECT_FALSE(std::filesystem::exists("bank.csvmap"));
}

// A file of several accounts asks which is the budget's checking, ENTER taking the first
// checking account; a transaction the data file cannot hold refuses the whole import.
TEST_F(ImportTest, SeveralAccountsAskWhichAndATooLargeAmountRecordsNothing) {
    std::string two = Ofx({{"S1", "20261214", "-5.00", "SAVINGS FEE"}});
    const std::string checking = Ofx({{"C1", "20261214", "-200000.00", "HOUSE DEAL"}});
    const size_t account = checking.find("<STMTTRNRS>");
    const size_t end = checking.find("</BANKMSGSRSV1>");
    std::string savings = two.substr(account, two.find("</BANKMSGSRSV1>") - account);
    savings.replace(savings.find("CHECKING"), 8, "SAVINGS");
    savings.replace(savings.find("<ACCTID>555"), 11, "<ACCTID>556");
    two = checking.substr(0, account) + savings + checking.substr(account, end - account) +
          checking.substr(end);
    Write("two.ofx", two);
    const BudgetModel before = Model;
    keys.Type("two.ofx\r").Snap().Type("\r").Snap().Type("E").Type("N").Type("1\r").Type("A");
    keys.Type("Y").Snap().Type(" ");
    ImportStatement();
    const Screen& asked = keys.Snapshot(0);
    EXPECT_EQ(asked.RowTrimmed(5), "  1  savings       556                     1 transactions");
    EXPECT_EQ(asked.RowTrimmed(6), "  2  checking      555                     1 transactions");
    EXPECT_EQ(asked.RowTrimmed(24),
              "Which account is this budget's checking (1-2, ENTER=2) (Z=Menu) (H=Help)?");
    EXPECT_THAT(keys.Snapshot(1).RowText(5), HasSubstr("HOUSE DEAL"));
    EXPECT_EQ(LastSnap().RowTrimmed(24),
              "HOUSE DEAL: That amount is more than the data file can hold. Press any key.");
    // The model the refused import changed is loaded again by the menu's loop.
    EXPECT_EQ(AbortToMenu, 1);
    EXPECT_EQ(RegisterNow(), register_before);
    EXPECT_TRUE(DataFileNow() == file_before);
    LoadDataFile();
    EXPECT_TRUE(Model == before);
}

// H at the typed question and at the list shows the screen's help; a key gives the screen
// back as it was.
TEST_F(ImportTest, TheFileQuestionAndTheListShowTheirHelp) {
    Write("dec.ofx", Ofx({{"A1", "20261214", "-12.00", "SHOP"}}));
    keys.Snap().Type("H\r").Snap().Type(" ").Snap().Type("\r").Snap().Type("h").Snap();
    keys.Type(" ").Snap().Type("Z");
    ImportStatement();
    EXPECT_THAT(keys.Snapshot(1).RowText(13), HasSubstr(HelpTextOf(HelpEntry::ImportFile)[0]));
    EXPECT_TRUE(keys.Snapshot(2).cells == keys.Snapshot(0).cells);
    EXPECT_THAT(keys.Snapshot(4).RowText(13), HasSubstr(HelpTextOf(HelpEntry::ImportLines)[0]));
    EXPECT_TRUE(keys.Snapshot(5).cells == keys.Snapshot(3).cells);
    EXPECT_EQ(AbortToMenu, 1);
}

// A bank's id is kept as the tag line after its entry's header: written with a new entry, or
// added to an entry already in the register with every other line as it was (CRLF lines too),
// and read back as written, whatever the bank put in it.
TEST_F(ImportTest, BankIdsReadBackAsTheyAreWrittenWhateverTheBankPutInThem) {
    EXPECT_EQ(pursly::BankIdText("2026-12-14:ABC/1"), "2026-12-14:ABC/1");
    EXPECT_EQ(pursly::BankIdText("a,b; c\n"), "a%2Cb%3B%20c%0A");

    pursly::Entry paid;
    paid.number = 7;
    paid.date = "2026-12-14";
    paid.kind = pursly::EntryKind::Payment;
    paid.description = "Payment FOOD";
    pursly::Posting checking, expense;
    checking.account = "assets:checking";
    checking.amount = -1200;
    checking.balance = 8800;
    expense.account = "expenses:FOOD";
    expense.amount = 1200;
    paid.postings = {checking, expense};
    pursly::Entry tagged = paid;
    tagged.number = 8;
    tagged.bank_ids = {pursly::BankIdText("X,1")};
    std::string text = pursly::FormatEntry(paid) + pursly::FormatEntry(tagged);
    EXPECT_THAT(text, HasSubstr("Payment FOOD  ; pursly: 8 payment 2\n    ; bank: X%2C1\n"));
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(crlf);
        std::string written = text;
        if (crlf)
            for (size_t at = written.find('\n'); at != std::string::npos;
                 at = written.find('\n', at + 2))
                written.insert(at, "\r");
        const pursly::RegisterRead read = pursly::ParseRegister(written);
        ASSERT_EQ(read.entries.size(), 2u);
        EXPECT_EQ(read.entries[1].bank_ids, std::vector<std::string>{"X%2C1"});
        WriteFileSafely("register", written);
        pursly::AddBankIds("register", written, read, {{7, "B7"}});
        const std::string after = testing_support::ReadFileText("register");
        const pursly::RegisterRead again = pursly::ParseRegister(after);
        ASSERT_EQ(again.entries.size(), 2u);
        EXPECT_EQ(again.entries[0].bank_ids, std::vector<std::string>{"B7"});
        EXPECT_EQ(again.entries[1].bank_ids, std::vector<std::string>{"X%2C1"});
        std::string without = after;
        const std::string line = crlf ? "    ; bank: B7\r\n" : "    ; bank: B7\n";
        without.erase(without.find(line), line.size());
        EXPECT_EQ(without, written);
    }
}

}  // namespace
}  // namespace purs
