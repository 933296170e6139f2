#include "bank/ofx_reader.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include <gtest/gtest.h>

#include "bank/statement_text.h"
#include "testing/test_support.h"

// Under the leak checker: libofx loses a few small allocations on some damaged files, which
// are no fault of this reader's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libofx.so\nleak:libosp.so\n";
}

namespace purs::bank {
namespace {

using testing_support::TempDataDir;
using testing_support::WriteFileText;

// OFX 1.x as a bank writes it: SGML, unclosed leaves, CRLF, Windows-1252 ("CAF\xC9" is
// CAFÉ), one checking account with a check and a closing balance.
const std::string Sgml =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
    "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
    "<OFX>\r\n"
    "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>"
    "<DTSERVER>20270131120000<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\r\n"
    "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n"
    "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>121000248<ACCTID>5551234"
    "<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n"
    "<BANKTRANLIST><DTSTART>20270101<DTEND>20270131\r\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20270105<TRNAMT>-42.17<FITID>T1"
    "<NAME>CAF\xC9 ROYAL<MEMO>card 1234</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20270107000000[-5:EST]<TRNAMT>-100.00<FITID>T2"
    "<CHECKNUM>1001<NAME>CHECK 1001</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20270131235959[+13:NZDT]<TRNAMT>1500.5<FITID>T3"
    "<NAME>PAYROLL</STMTTRN>\r\n"
    "</BANKTRANLIST><LEDGERBAL><BALAMT>1234.56<DTASOF>20270131</LEDGERBAL>\r\n"
    "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n";

// OFX 2.x: XML in UTF-8, every element closed, a character reference beyond ASCII.
const std::string Xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<?OFX OFXHEADER="200" VERSION="211" SECURITY="NONE" OLDFILEUID="NONE" NEWFILEUID="NONE"?>
<OFX>
<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS><DTSERVER>20270131</DTSERVER><LANGUAGE>ENG</LANGUAGE></SONRS></SIGNONMSGSRSV1>
<BANKMSGSRSV1><STMTTRNRS><TRNUID>1</TRNUID><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>
<STMTRS><CURDEF>EUR</CURDEF><BANKACCTFROM><BANKID>1</BANKID><ACCTID>99</ACCTID><ACCTTYPE>SAVINGS</ACCTTYPE></BANKACCTFROM>
<BANKTRANLIST><DTSTART>20270101</DTSTART><DTEND>20270131</DTEND>
<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20270105</DTPOSTED><TRNAMT>-1.10</TRNAMT><FITID>X1</FITID><NAME>Caf&#233; &amp; Bar</NAME></STMTTRN>
<STMTTRN><TRNTYPE>POS</TRNTYPE><DTPOSTED>20270106</DTPOSTED><TRNAMT>-7,25</TRNAMT><FITID>X2</FITID><NAME>Stra&#xDF;enbahn</NAME></STMTTRN>
</BANKTRANLIST><LEDGERBAL><BALAMT>10.00</BALAMT><DTASOF>20270131</DTASOF></LEDGERBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>
)";

// QFX: OFX 1.x with Intuit's own tags (INTU.BID) and a credit card statement.
const std::string Qfx =
    "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
    "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n"
    "<OFX>\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>"
    "<DTSERVER>20270131<LANGUAGE>ENG<INTU.BID>3000</SONRS></SIGNONMSGSRSV1>\n"
    "<CREDITCARDMSGSRSV1><CCSTMTTRNRS><TRNUID>0<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
    "<CCSTMTRS><CURDEF>USD<CCACCTFROM><ACCTID>4111000011112222</CCACCTFROM>\n"
    "<BANKTRANLIST><DTSTART>20270101<DTEND>20270131\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20270110<TRNAMT>-19.99<FITID>2027011001"
    "<NAME>AMAZON MKTPLACE</STMTTRN>\n"
    "</BANKTRANLIST><LEDGERBAL><BALAMT>-19.99<DTASOF>20270131</LEDGERBAL>\n"
    "</CCSTMTRS></CCSTMTTRNRS></CREDITCARDMSGSRSV1></OFX>\n";

// Two accounts of one bank in one file: checking and savings.
const std::string TwoAccounts =
    "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
    "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n"
    "<OFX>\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>"
    "<DTSERVER>20270131<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\n<BANKMSGSRSV1>\n"
    "<STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS><CURDEF>USD"
    "<BANKACCTFROM><BANKID>1<ACCTID>111<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
    "<BANKTRANLIST><DTSTART>20270101<DTEND>20270131\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20270102<TRNAMT>-5.00<FITID>C1<NAME>A</STMTTRN>\n"
    "</BANKTRANLIST><LEDGERBAL><BALAMT>95.00<DTASOF>20270131</LEDGERBAL></STMTRS></STMTTRNRS>\n"
    "<STMTTRNRS><TRNUID>2<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS><CURDEF>USD"
    "<BANKACCTFROM><BANKID>1<ACCTID>222<ACCTTYPE>SAVINGS</BANKACCTFROM>\n"
    "<BANKTRANLIST><DTSTART>20270101<DTEND>20270131\n"
    "<STMTTRN><TRNTYPE>INT<DTPOSTED>20270131<TRNAMT>0.42<FITID>S1<NAME>INTEREST</STMTTRN>\n"
    "</BANKTRANLIST><LEDGERBAL><BALAMT>1000.42<DTASOF>20270131</LEDGERBAL></STMTRS></STMTTRNRS>\n"
    "</BANKMSGSRSV1></OFX>\n";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The message of the BadStatement that reading text throws; "" when it reads.
std::string ProblemOf(const std::string& text) {
    try {
        ReadOfx(text, "bank.ofx");
    } catch (const BadStatement& bad) {
        return bad.what();
    }
    return "";
}

TEST(OfxReader, ReadsEachKindOfFileToTheCent) {
    struct Case {
        const char* what;
        const std::string& text;
        std::string account;
        AccountType type;
        std::vector<Transaction> transactions;
        Balance closing;
    };
    const Case cases[] = {
        {"OFX 1.x SGML",
         Sgml,
         "121000248 5551234",
         AccountType::kChecking,
         {{{2027, 1, 5}, -4217, "CAF\u00c9 ROYAL", "card 1234", "", "T1"},
          // The day the bank wrote, whatever its zone: never moved to the day before or after.
          {{2027, 1, 7}, -10000, "CHECK 1001", "", "1001", "T2"},
          {{2027, 1, 31}, 150050, "PAYROLL", "", "", "T3"}},
         {123456, {2027, 1, 31}}},
        {"OFX 2.x XML",
         Xml,
         "1 99",
         AccountType::kSavings,
         {{{2027, 1, 5}, -110, "Caf\u00e9 & Bar", "", "", "X1"},
          {{2027, 1, 6}, -725, "Stra\u00dfenbahn", "", "", "X2"}},
         {1000, {2027, 1, 31}}},
        {"OFX 2.x XML in Latin-1",
         Replaced(Replaced(Xml, "UTF-8", "ISO-8859-1"), "Caf&#233;", "Caf\xE9"),
         "1 99",
         AccountType::kSavings,
         {{{2027, 1, 5}, -110, "Caf\u00e9 & Bar", "", "", "X1"},
          {{2027, 1, 6}, -725, "Stra\u00dfenbahn", "", "", "X2"}},
         {1000, {2027, 1, 31}}},
        {"QFX credit card",
         Qfx,
         "4111000011112222",
         AccountType::kCreditCard,
         {{{2027, 1, 10}, -1999, "AMAZON MKTPLACE", "", "", "2027011001"}},
         {-1999, {2027, 1, 31}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Statement statement = ReadOfx(c.text, "bank.ofx");
        ASSERT_EQ(statement.accounts.size(), 1u);
        const Account& account = statement.accounts[0];
        EXPECT_EQ(account.id, c.account);
        EXPECT_EQ(account.type, c.type);
        EXPECT_EQ(account.id.substr(account.id.size() - account.number.size()), account.number);
        EXPECT_EQ(account.transactions, c.transactions);
        ASSERT_TRUE(account.closing_balance.has_value());
        EXPECT_EQ(*account.closing_balance, c.closing);
    }
}

TEST(OfxReader, GivesEveryAccountOfAFileForTheCallerToChoose) {
    Statement statement = ReadOfx(TwoAccounts, "bank.ofx");
    ASSERT_EQ(statement.accounts.size(), 2u);
    EXPECT_EQ(statement.accounts[0].number, "111");
    EXPECT_EQ(statement.accounts[1].number, "222");
    EXPECT_EQ(statement.accounts[0].type, AccountType::kChecking);
    EXPECT_EQ(statement.accounts[1].type, AccountType::kSavings);
    ASSERT_EQ(statement.accounts[0].transactions.size(), 1u);
    ASSERT_EQ(statement.accounts[1].transactions.size(), 1u);
    EXPECT_EQ(statement.accounts[0].transactions[0].id, "C1");
    EXPECT_EQ(statement.accounts[1].transactions[0].cents, 42);
    EXPECT_EQ(statement.accounts[0].closing_balance->cents, 9500);
    EXPECT_EQ(statement.accounts[1].closing_balance->cents, 100042);
}

TEST(OfxReader, DatesAreTheBanksInEveryTimeZone) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    for (const char* zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "UTC"}) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        Statement statement = ReadOfx(Sgml, "bank.ofx");
        EXPECT_EQ(statement.accounts[0].transactions[0].date, (Date{2027, 1, 5}));
        EXPECT_EQ(statement.accounts[0].transactions[2].date, (Date{2027, 1, 31}));
    }
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// A damaged file is refused whole, with the line to blame: libofx alone would give the
// transactions before the damage, take "abc" for 0.00 and a date that is none for today.
TEST(OfxReader, RefusesADamagedFileNamingTheLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"not OFX at all", "Date,Amount\n2027-01-05,-1.00\n", "bank.ofx: is not an OFX file"},
        {"cut short", Sgml.substr(0, Sgml.find("<STMTTRN><TRNTYPE>CHECK")),
         "bank.ofx, line 16: damaged OFX: "},
        {"an amount that is none", Replaced(Sgml, "-100.00", "abc"),
         "bank.ofx, line 17: the amount \"abc\" is no number"},
        {"an amount with both marks", Replaced(Sgml, "-100.00", "-1,00.00"),
         "bank.ofx, line 17: the amount \"-1,00.00\" is no number"},
        {"a date that is none", Replaced(Sgml, "20270105", "2027XX05"),
         "bank.ofx, line 16: the date \"2027XX05\" is no date"},
        {"a tag missing", Replaced(Sgml, "<FITID>T3", ""), "bank.ofx, line 18: damaged OFX: "},
        {"no end", Replaced(Sgml, "</OFX>", ""), "bank.ofx, line 20: damaged OFX: "},
        {"no end, and no ENCODING in the header",
         Replaced(Replaced(Sgml, "ENCODING:USASCII\r\n", ""), "</OFX>", ""),
         "bank.ofx, line 19: damaged OFX: "},
        {"an XML character set that is none", Replaced(Xml, "UTF-8", "../../evil"),
         "bank.ofx, line 1: the character set \"../../evil\" is none a bank writes in"},
        {"an XML element not closed", Replaced(Xml, "</NAME></STMTTRN>\n<STMTTRN>", "<STMTTRN>"),
         "bank.ofx, line 8: damaged OFX: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ProblemOf(c.text).substr(0, c.message.size()), c.message);
    }
}

TEST(OfxReader, LibofxReportsNeverReachTheTerminal) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    ReadOfx(Sgml, "bank.ofx");
    ProblemOf(Replaced(Sgml, "</OFX>", ""));
    ProblemOf("<OFX>garbage");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

size_t OpenDescriptorCount() {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// Every read leaves nothing behind: no descriptor open (libofx by itself loses one a file),
// no temporary file (ours or libofx's) in the temporary directory.
TEST(OfxReader, LeavesNoDescriptorAndNoTemporaryFile) {
    TempDataDir temporary;
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    setenv("TMPDIR", temporary.path().c_str(), 1);
    const size_t before = OpenDescriptorCount();
    for (int i = 0; i < 20; ++i) {
        ReadOfx(Sgml, "bank.ofx");
        ProblemOf(Replaced(Sgml, "</OFX>", ""));
    }
    EXPECT_EQ(OpenDescriptorCount(), before);
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST(OfxReader, ReadsAFileAndRefusesWhatIsNoStatementFile) {
    TempDataDir directory;
    WriteFileText("jan.qfx", Qfx);
    EXPECT_EQ(ReadOfxFile("jan.qfx").accounts[0].transactions.size(), 1u);

    mkfifo("fifo.ofx", 0644);
    std::filesystem::create_directory("dir.ofx");
    WriteFileText("empty.ofx", "");
    // Far beyond any statement, and no disk used: a file with a hole.
    WriteFileText("huge.ofx", "");
    std::filesystem::resize_file("huge.ofx", LargestStatement + 1);
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"fifo.ofx", "fifo.ofx: is not a regular file"},
        {"dir.ofx", "dir.ofx: is a directory, not a statement"},
        {"empty.ofx", "empty.ofx: is empty"},
        {"huge.ofx", "huge.ofx: is too large for a bank statement"},
        {"missing.ofx", "missing.ofx: File not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            ReadOfxFile(std::string("./") + c.path);
            ADD_FAILURE() << "read";
        } catch (const BadStatement& bad) {
            EXPECT_STREQ(bad.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace purs::bank
