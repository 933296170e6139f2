/*
 * Checks the PURSFILE text format in memory, then the loading of real files. Round trips format a
 * model and parse it back, but reading and writing share one layout walk and would drift together
 * unnoticed. Other tests therefore pin exact output lines and load a fixture built from a separate
 * table of line ranges. Damaged input is covered by cut files and by random edits, where the one
 * accepted failure is the end-of-file error. The last group goes through LoadDataFile and the
 * global Model.
 */
#include "store/data_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/program_exit.h"
#include "base/safe_write.h"
#include "store/populated_model.h"
#include "testing/test_support.h"

namespace purs {
namespace {

using testing_support::PopulatedModel;
using testing_support::ProgramState;
using testing_support::ReadFileText;
using testing_support::TempDataDir;
using testing_support::WriteFileText;

// Splits at CR LF pairs only, so a lone LF stays inside its line and shows up in the comparison.
// Text after the last pair is reported as a failure and is not returned as a line.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

// Turns the outcome into text, so a call that unexpectedly succeeds fails the comparison with "(no
// error)". Any exception other than FatalError passes through and fails the test.
std::string FatalMessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const FatalError& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(DataFile, AFullyPopulatedModelReadsBackUnchanged) {
    BudgetModel written = PopulatedModel();
    std::string text = FormatDataFile(written);
    BudgetModel read;
    ParseDataFile(text, read);
    // Equality also covers the unused index 0, which the file does not store. It holds only while
    // PopulatedModel leaves those elements at their defaults.
    EXPECT_EQ(read, written);
    // Row 39 is the one stored row beyond the 38 item slots; a loop ending at MaxItems would lose
    // it.
    EXPECT_EQ(read.ItemAmounts[39][AmountArrears], written.ItemAmounts[39][AmountArrears]);
    EXPECT_EQ(read.ItemNotes[38][3], "note 38, part 3");
    EXPECT_EQ(read.ReservedText, "kept, with a comma");
}

TEST(DataFile, IsWrittenAs1235CrLfLinesWithTheSettingsAndFlagsLast) {
    BudgetModel m = PopulatedModel();
    // Only some values are set here. The expected 3, 12, 2, 150.25 and 500 of the settings line
    // and the two leading flags come from PopulatedModel, so changing them there breaks this test.
    m.ItemCode[1] = "RENT";
    m.ItemTerms[1][TermRate] = 0.16f;
    m.SavingsCode[2] = "CAR";
    m.SavingsAmount[2] = 1200.5f;
    m.ReservedText = "0";
    m.ReservedInt1 = 0;
    m.ReservedInt2 = 0;
    m.CheckingAux = 0;
    m.CheckingCopy = 150.25f;
    m.TotalReserve = 300;
    m.FreeSavings = 200;
    m.ReservedFlag = 0;
    std::vector<std::string> lines = SplitCrLf(FormatDataFile(m));
    ASSERT_EQ(lines.size(), 1235u);
    EXPECT_EQ(lines[0], "\"RENT\"");
    EXPECT_EQ(lines[38], "0.16");
    EXPECT_EQ(lines[411], "\"CAR\",1200.5");
    EXPECT_EQ(lines[1233], "3,12,2,150.25,0,150.25,500,300,200,0,0,\"0\",0");
    EXPECT_EQ(lines[1234], "1,1,0");
}

TEST(DataFile, SettingsItemElevenIsReadAndThrownAway) {
    std::vector<std::string> lines = SplitCrLf(FormatDataFile(PopulatedModel()));
    // The eleventh item, 99.5, has no field in the model. It must still be consumed, or "text" and
    // 8 would land one item early, and it comes back as 0 when written.
    lines[1233] = "4,20,3,1,2,3,4,5,6,7,99.5,\"text\",8";
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    BudgetModel read;
    ParseDataFile(text, read);
    EXPECT_EQ(read.ReservedInt1, 7);
    EXPECT_EQ(read.ReservedText, "text");
    EXPECT_EQ(read.ReservedInt2, 8);
    EXPECT_EQ(SplitCrLf(FormatDataFile(read))[1233], "4,20,3,1,2,3,4,5,6,7,0,\"text\",8");
}

// A file in the documented layout, built from its block table: every line holds its own
// line number (texts as "L<number>"), so each variable shows which line it came from.
std::string FixtureFile(const char* line_end) {
    enum Kind { Text, Number, TextAndNumber, MarksAndNotes };
    struct Block {
        int first, last;
        Kind kind;
    };
    // The ranges are written out by hand instead of being computed from MaxItems and the other
    // sizes, so a changed size or order in the real layout makes the fixture tests fail.
    const Block blocks[] = {
        {1, 38, Text},
        {39, 114, Number},
        {115, 120, Text},
        {121, 138, Number},
        {139, 372, Number},
        {373, 410, Text},
        {411, 415, TextAndNumber},
        {416, 605, Number},
        {606, 1061, Number},
        {1062, 1081, Number},
        {1082, 1233, MarksAndNotes},
    };
    std::string text;
    for (const Block& b : blocks) {
        for (int line = b.first; line <= b.last; ++line) {
            std::string n = std::to_string(line);
            // The last block repeats every four lines, a mark and then three notes: 1082 is a
            // number, 1083 to 1085 are texts, and 1086 is the next item's mark.
            bool text_line = b.kind == Text || (b.kind == MarksAndNotes && (line - 1082) % 4 != 0);
            if (b.kind == TextAndNumber)
                text += "\"L" + n + "\"," + n;
            else
                text += text_line ? "\"L" + n + "\"" : n;
            text += line_end;
        }
    }
    // The halves sit where floats are stored, so a value read as an integer would show. The 11 is
    // the discarded item, which is why the expected values go from 10 straight to "twelve".
    text += std::string("1,2,3,4.5,5.5,6.5,7.5,8.5,9.5,10,11,\"twelve\",13") + line_end;
    text += std::string("14,15,16") + line_end;
    return text;
}

// Each formula is the line before the block plus the position within it. DueMonths[3][4] is 605 +
// 12 * 2 + 4 = 633, and the last ItemAmounts element is 138 + 6 * 38 + 6 = 372, where that block
// ends. These small whole numbers are exact in a float, so plain equality is enough.
void ExpectFixtureValues(const BudgetModel& m) {
    auto L = [](int line) { return "L" + std::to_string(line); };
    for (int i = 1; i <= 38; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(m.ItemCode[i], L(i));
        EXPECT_EQ(m.ItemTerms[i][TermRate], 39 + 2 * (i - 1));
        EXPECT_EQ(m.ItemTerms[i][TermEscrow], 40 + 2 * (i - 1));
        EXPECT_EQ(m.ItemFreq[i], L(372 + i));
        for (int j = 1; j <= 5; ++j) EXPECT_EQ(m.WeekTable[i][j], 415 + 5 * (i - 1) + j);
        for (int j = 1; j <= 12; ++j) EXPECT_EQ(m.DueMonths[i][j], 605 + 12 * (i - 1) + j);
        EXPECT_EQ(m.ItemMarks[i], 1082 + 4 * (i - 1));
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(m.ItemNotes[i][k], L(1082 + 4 * (i - 1) + k));
    }
    for (int i = 1; i <= 39; ++i)
        for (int j = 1; j <= 6; ++j) EXPECT_EQ(m.ItemAmounts[i][j], 138 + 6 * (i - 1) + j);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(m.IncomeCode[i], L(114 + i));
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(m.IncomeAmounts[i][j], 120 + 3 * (i - 1) + j);
    }
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(m.SavingsCode[i], L(410 + i));
        EXPECT_EQ(m.SavingsAmount[i], 410 + i);
    }
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(m.ArrearsWeeks[r][c], 1061 + 4 * (r - 1) + c);
    EXPECT_EQ(m.DiskSetup, 1);
    EXPECT_EQ(m.ItemCount, 2);
    EXPECT_EQ(m.TimePayCount, 3);
    EXPECT_EQ(m.CheckingBalance, 4.5f);
    EXPECT_EQ(m.CheckingAux, 5.5f);
    EXPECT_EQ(m.CheckingCopy, 6.5f);
    EXPECT_EQ(m.TotalSavings, 7.5f);
    EXPECT_EQ(m.TotalReserve, 8.5f);
    EXPECT_EQ(m.FreeSavings, 9.5f);
    EXPECT_EQ(m.ReservedInt1, 10);
    EXPECT_EQ(m.ReservedText, "twelve");
    EXPECT_EQ(m.ReservedInt2, 13);
    EXPECT_EQ(m.SetupDone, 14);
    EXPECT_EQ(m.IncomeSavingsDone, 15);
    EXPECT_EQ(m.ReservedFlag, 16);
}

TEST(DataFile, AFileInTheDocumentedLayoutLoadsIntoTheRightValues) {
    // Items are read without regard to lines, so bare LF endings must give the same values as CR
    // LF.
    for (const char* line_end : {"\r\n", "\n"}) {
        SCOPED_TRACE(line_end[0] == '\r' ? "CRLF" : "LF");
        BudgetModel m;
        ParseDataFile(FixtureFile(line_end), m);
        ExpectFixtureValues(m);
    }
}

TEST(DataFile, CountsAreLoadedAsStoredWithoutAnyCheck) {
    // The pair 200 and -1 lies outside the item slots, and 5 and 9 has more time-payment accounts
    // than items. Both load unchanged, so a loaded count is no proof of a usable index.
    const std::pair<std::int16_t, std::int16_t> counts[] = {{0, 0}, {38, 38}, {200, -1}, {5, 9}};
    for (const auto& [item_count, time_pay_count] : counts) {
        SCOPED_TRACE(std::to_string(item_count) + " items, " + std::to_string(time_pay_count) +
                     " time-payment accounts");
        BudgetModel written = PopulatedModel();
        written.ItemCount = item_count;
        written.TimePayCount = time_pay_count;
        BudgetModel read;
        ParseDataFile(FormatDataFile(written), read);
        EXPECT_EQ(read, written);
    }
}

TEST(DataFile, LoadsWithoutItsLastLineEnd) {
    std::string text = FormatDataFile(PopulatedModel());
    // Drops just the final CR LF; the last flag then ends at the end of the text and must still
    // count as complete.
    text.resize(text.size() - 2);
    BudgetModel read;
    ParseDataFile(text, read);
    EXPECT_EQ(read, PopulatedModel());
}

TEST(DataFile, AFileThatEndsEarlyIsInputPastEndOfFile) {
    std::string text = FormatDataFile(PopulatedModel());
    // The rfind starts before the final CR LF and so finds the one ahead of it, which removes
    // exactly the line of flags. The other cuts leave nothing, lose the last eight bytes, keep
    // only the first line, or stop halfway.
    std::vector<size_t> cuts = {0, text.size() - 8, text.rfind("\r\n", text.size() - 3) + 2,
                                text.find("\r\n") + 2, text.size() / 2};
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        BudgetModel read;
        EXPECT_EQ(FatalMessageOf([&] { ParseDataFile(text.substr(0, cut), read); }),
                  "Input past end of file");
    }
}

TEST(DataFile, ATextWithACommaSurvivesSaveAndLoad) {
    BudgetModel written;
    written.ItemNotes[5][2] = "rent, water, power";
    written.ItemCode[7] = "a,b";
    BudgetModel read;
    ParseDataFile(FormatDataFile(written), read);
    EXPECT_EQ(read.ItemNotes[5][2], "rent, water, power");
    EXPECT_EQ(read.ItemCode[7], "a,b");
    EXPECT_EQ(read, written);
}

TEST(DataFile, AQuoteOrLineEndInATextNeverShiftsTheItemsAfterIt) {
    BudgetModel written = PopulatedModel();
    // This code shares its line with an amount, so a quote ending the text early would also spoil
    // SavingsAmount[1].
    written.SavingsCode[1] = "a\"b,c";
    written.ItemNotes[1][1] = "two\r\nlines";
    BudgetModel read;
    ParseDataFile(FormatDataFile(written), read);
    EXPECT_EQ(read.SavingsCode[1], "a'b,c");
    // CR and LF are replaced one for one, hence two blanks.
    EXPECT_EQ(read.ItemNotes[1][1], "two  lines");
    // The two altered texts are put back so that the comparison can show that every other item
    // kept its place.
    read.SavingsCode[1] = written.SavingsCode[1];
    read.ItemNotes[1][1] = written.ItemNotes[1][1];
    EXPECT_EQ(read, written);
}

TEST(DataFile, AnyBytesEitherLoadOrStopWithInputPastEndOfFile) {
    std::string good = FormatDataFile(PopulatedModel());
    // The fixed seed repeats the same 300 damaged texts on each run, so a failure can be
    // reproduced.
    std::mt19937 random(7);
    // The explicit length keeps the NUL inside the list; built from the bare literal, the string
    // would stop there.
    const std::string specials = std::string("\"\r\n,\0 9.e-", 11);
    for (int n = 0; n < 300; ++n) {
        std::string text = good;
        int edits = 1 + static_cast<int>(random() % 40);
        for (int e = 0; e < edits; ++e) {
            size_t at = random() % text.size();
            switch (random() % 4) {
                case 0:
                    text[at] = specials[random() % specials.size()];
                    break;
                case 1:
                    text.erase(at, random() % 200);
                    break;
                case 2:
                    // Up to 4999 nines in a row can make a number far too large for either numeric
                    // type, which must not raise an error of its own.
                    text.insert(at, std::string(random() % 5000, '9'));
                    break;
                default:
                    text[at] = static_cast<char>(random());
                    break;
            }
            // An erase can empty the text, and the next edit would then take a remainder by zero.
            // One opening quote keeps it going.
            if (text.empty()) text = "\"";
        }
        BudgetModel read;
        try {
            ParseDataFile(text, read);
        } catch (const FatalError& error) {
            EXPECT_STREQ(error.what(), "Input past end of file");
        }
    }
}

// LoadDataFile changes global state and opens PURSFILE by a relative name, so each test here holds
// its own program state and data directory.
class DataFileOnDisk : public ::testing::Test {
  protected:
    ProgramState state;
    TempDataDir dir;
};

TEST_F(DataFileOnDisk, LoadReadsPursfileFromTheCurrentDirectory) {
    WriteFileText("PURSFILE", FixtureFile("\r\n"));
    LoadDataFile();
    ExpectFixtureValues(Model);
}

TEST_F(DataFileOnDisk, AMissingFileIsFileNotFound) {
    EXPECT_EQ(FatalMessageOf(LoadDataFile), "File not found");
}

TEST_F(DataFileOnDisk, AShortFileStopsAndLeavesTheWorkingCopyAlone) {
    Model = PopulatedModel();
    std::string text = FormatDataFile(BudgetModel{});
    // An empty model ends in "0,0,0" and CR LF, seven bytes, so only the flags are missing.
    // Everything before them has been parsed when the error comes, which shows that the parsing
    // did not touch Model.
    WriteFileText("PURSFILE", text.substr(0, text.size() - 7));
    EXPECT_EQ(FatalMessageOf(LoadDataFile), "Input past end of file");
    EXPECT_EQ(Model, PopulatedModel());
}

// What cannot be a data file is refused by name before a byte of it is read: a FIFO (which
// would block the read for ever), a device such as /dev/zero (which never ends) and a file
// larger than the programs ever write.
TEST_F(DataFileOnDisk, ASpecialOrHugeFileIsRefusedByName) {
    auto fifo = [](const char* name) { mkfifo(name, 0644); };
    auto zeros = [](const char* name) { std::filesystem::create_symlink("/dev/zero", name); };
    auto huge = [](const char* name) {
        WriteFileText(name, "");
        // One byte over the limit, set by length alone without writing the content.
        std::filesystem::resize_file(name, LargestFileRead + 1);
    };
    auto directory = [](const char* name) { std::filesystem::create_directory(name); };
    const struct {
        void (*make)(const char*);
        const char* message;
    } cases[] = {
        {+fifo, "PURSFILE is not a regular file"},
        {+zeros, "PURSFILE is not a regular file"},
        {+huge, "PURSFILE is too large"},
        {+directory, "File not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        c.make("PURSFILE");
        EXPECT_EQ(FatalMessageOf(LoadDataFile), c.message);
        // The name must be free for the next case. For the symbolic link, this removes the link
        // and not the device.
        std::filesystem::remove("PURSFILE");
    }
    // Parsing takes a fixed number of items and stops, so the blanks after the last one are
    // ignored.
    WriteFileText("PURSFILE", FixtureFile("\r\n") + std::string(LargestFileRead / 2, ' '));
    EXPECT_EQ(FatalMessageOf(LoadDataFile), "(no error)");  // large, but within the bound
}

}  // namespace
}  // namespace purs
