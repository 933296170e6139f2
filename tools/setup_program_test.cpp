#include "tools/setup_program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/command_line.h"
#include "console/console.h"
#include "store/budget_model.h"
#include "store/data_file.h"
#include "store/fresh_budget.h"
#include "store/populated_model.h"
#include "testing/test_support.h"

namespace purs {
namespace {

namespace fs = std::filesystem;
using testing_support::PopulatedModel;
using testing_support::ProgramState;
using testing_support::ReadFileText;
using testing_support::TempDataDir;
using testing_support::WriteFileText;

// Directory iteration has no set order, so the names are sorted to let the tests compare complete
// lists.
std::vector<std::string> FilesHere() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets a clean program state and an empty current directory. The members are destroyed
// in reverse order, so the directory is left and removed before the display and machine are
// uninstalled. Several runs within one test share the directory, and so see the files of the runs
// before.
class SetupProgramTest : public ::testing::Test {
  protected:
    // Runs the set-up with the given options and typed answers.
    int Run(const std::vector<std::string>& arguments, const std::string& answers = "") {
        SetupOptions options;
        std::string error;
        // A refused command line is reported as a failure here, but the run still goes ahead with
        // whatever was parsed.
        EXPECT_TRUE(ParseSetupArguments(arguments, options, error)) << error;
        std::istringstream in(answers);
        // Emptied before each run, so that checks on the messages see the latest run only.
        out.str("");
        err.str("");
        return RunSetup(options, in, out, err);
    }
    // Parses the file into a model of its own, so the result shows what is on disk and not what
    // the program left in the global Model.
    BudgetModel FileModel() {
        BudgetModel m;
        ParseDataFile(ReadFileText("PURSFILE"), m);
        return m;
    }
    // Overwrites the global Model and returns a copy of it. FileModel does not depend on that
    // global, so the two can be compared in either order of evaluation.
    static BudgetModel Fresh(int disk_setup) {
        PrepareFreshBudget(disk_setup);
        return Model;
    }
    ProgramState state;
    TempDataDir dir;
    std::ostringstream out, err;
};

TEST_F(SetupProgramTest, DefaultsPrepareAFreshDirectory) {
    EXPECT_EQ(Run({"--defaults"}), 0);
    // The lock file stays behind after the lock is released. There is no PURSFILE.BAK yet,
    // although choice 4 names it.
    EXPECT_THAT(FilesHere(), ::testing::ElementsAre("CLRVALUE", "PURSFILE", "PURSFILE.LCK"));
    EXPECT_EQ(ReadFileText("CLRVALUE"), ColourSchemeText(DefaultColourScheme));
    BudgetModel m = FileModel();
    EXPECT_EQ(m, Fresh(4));
    // Fresh uses the same preparation as the program, so the comparison above would miss a mistake
    // common to both. These literal values pin the contents down independently.
    EXPECT_EQ(m.DiskSetup, 4);
    EXPECT_EQ(m.SetupDone, 1);
    EXPECT_EQ(m.ItemCount, 38);
    EXPECT_EQ(m.TimePayCount, 0);
    EXPECT_EQ(m.ReservedText, "0");
    EXPECT_EQ(m.ArrearsWeeks[1][1], -3);
    EXPECT_EQ(m.ArrearsWeeks[4][4], -3);
    for (int i = 1; i <= 38; ++i) {
        EXPECT_EQ(m.ItemCode[i], "-----");
        EXPECT_EQ(m.ItemFreq[i], "0");
    }
}

TEST_F(SetupProgramTest, TheColourSchemeFileReadsBackAsTheScheme) {
    for (bool mono : {false, true}) {
        SCOPED_TRACE(mono);
        EXPECT_EQ(Run(mono ? std::vector<std::string>{"--defaults", "--mono"}
                           : std::vector<std::string>{"--defaults"}),
                  0);
        // Blanked first, so that the colours compared below can only have come from the file.
        ColourPair = {};
        ReadColourScheme();
        const auto& scheme = mono ? MonochromeColourScheme : DefaultColourScheme;
        // Pairs count from 1; entry 0 of the scheme is not compared.
        for (int n = 1; n <= 10; ++n) {
            EXPECT_EQ(ColourPair[n].fg, scheme[n].fg);
            EXPECT_EQ(ColourPair[n].bg, scheme[n].bg);
        }
    }
}

// Pair 1 carries the emphasised figure the screens call flashing: it blinks unless asked not to.
TEST_F(SetupProgramTest, EachSchemeOptionWritesItsScheme) {
    struct Case {
        std::vector<std::string> arguments;
        const char* scheme;
        const char* said;
    };
    // The expected bytes are spelled out: ten foregrounds for pairs 1 to 10, then ten backgrounds,
    // each line ending in CR LF. Without blinking only pair 1 differs, 30 becoming 14 in the
    // colour scheme and 31 becoming 15 in the monochrome one.
    const Case cases[] = {
        {{"--defaults"},
         "30,15,11,10,13,7,7,12,14,8\r\n1,1,1,1,1,0,1,1,4,0\r\n",
         "Wrote the colour scheme to CLRVALUE."},
        {{"--defaults", "--no-blink"},
         "14,15,11,10,13,7,7,12,14,8\r\n1,1,1,1,1,0,1,1,4,0\r\n",
         "Wrote the colour scheme without blinking to CLRVALUE."},
        {{"--defaults", "--mono"},
         "31,7,15,7,15,7,7,15,0,8\r\n0,0,0,0,0,0,0,0,7,0\r\n",
         "Wrote the monochrome scheme to CLRVALUE."},
        {{"--mono", "--no-blink", "--defaults"},
         "15,7,15,7,15,7,7,15,0,8\r\n0,0,0,0,0,0,0,0,7,0\r\n",
         "Wrote the monochrome scheme without blinking to CLRVALUE."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        EXPECT_EQ(Run(c.arguments), 0);
        EXPECT_EQ(ReadFileText("CLRVALUE"), c.scheme);
        // Only the start is compared, because a message about PURSFILE follows: the first case
        // creates the file, and the later ones find it already set up.
        EXPECT_THAT(out.str(), ::testing::StartsWith(std::string(c.said) + "\n"));
    }
}

TEST_F(SetupProgramTest, HelpAndVersionAnswerAndTouchNoFile) {
    EXPECT_EQ(Run({"--version"}), 0);
    EXPECT_THAT(out.str(), ::testing::StartsWith(VersionLine("pursconf") + "\n"));
    // Help takes precedence over the set-up that --defaults would otherwise carry out.
    EXPECT_EQ(Run({"--defaults", "--help"}), 0);
    EXPECT_THAT(out.str(), ::testing::StartsWith("Usage: pursconf "));
    EXPECT_THAT(out.str(), ::testing::HasSubstr("--no-blink"));
    // Not even the lock file may appear.
    EXPECT_TRUE(FilesHere().empty());
}

TEST_F(SetupProgramTest, AsksWhereTheBackupGoesUntilAnswered) {
    EXPECT_EQ(Run({}, "7\nabc\n2\n"), 0);
    EXPECT_THAT(out.str(), ::testing::HasSubstr("In PURSFILE.BAK, next to PURSFILE"));
    EXPECT_THAT(out.str(),
                ::testing::HasSubstr("Please answer with one of the digits 1 to 5, or Z."));
    EXPECT_EQ(FileModel(), Fresh(2));
    EXPECT_TRUE(fs::is_directory("DRIVEB"));
    EXPECT_FALSE(fs::exists("DRIVEA"));
}

TEST_F(SetupProgramTest, EachBackupChoiceMakesTheDriveItNeeds) {
    struct Case {
        const char* answer;
        int disk_setup;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"1\n", 1, {"CLRVALUE", "DRIVEA", "PURSFILE", "PURSFILE.LCK"}},
        {"2\n", 2, {"CLRVALUE", "DRIVEB", "PURSFILE", "PURSFILE.LCK"}},
        {"3\n", 3, {"CLRVALUE", "PURSFILE", "PURSFILE.LCK"}},
        {"\n", 4, {"CLRVALUE", "PURSFILE", "PURSFILE.LCK"}},
        {"5\n", 5, {"CLRVALUE", "DRIVEA", "PURSFILE", "PURSFILE.LCK"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disk_setup);
        // Each choice needs an empty directory of its own. With the PURSFILE of the previous pass
        // present, the digit would answer the replacement question instead, and count as a no.
        // When the object goes, the fixture's directory is current again.
        TempDataDir own;
        EXPECT_EQ(Run({}, c.answer), 0);
        EXPECT_EQ(FileModel().DiskSetup, c.disk_setup);
        EXPECT_EQ(FilesHere(), c.files);
    }
}

TEST_F(SetupProgramTest, BackupOptionChoosesWithoutAsking) {
    // The explicit choice must prevail over the 4 that --defaults implies.
    EXPECT_EQ(Run({"--defaults", "--backup", "5"}), 0);
    EXPECT_EQ(FileModel(), Fresh(5));
    EXPECT_TRUE(fs::is_directory("DRIVEA"));
}

TEST_F(SetupProgramTest, AnExistingBudgetIsReplacedOnlyAfterAnExplicitYes) {
    BudgetModel kept = PopulatedModel();
    std::string text = FormatDataFile(kept);
    for (const char* answer : {"no\n", "\n", "n\n", "maybe\n"}) {
        SCOPED_TRACE(answer);
        WriteFileText("PURSFILE", text);
        EXPECT_EQ(Run({}, answer), 0);
        EXPECT_EQ(ReadFileText("PURSFILE"), text);
        EXPECT_THAT(out.str(), ::testing::HasSubstr("PURSFILE left as it is."));
    }
    EXPECT_EQ(Run({"--defaults"}), 0);
    EXPECT_EQ(ReadFileText("PURSFILE"), text);

    EXPECT_EQ(Run({}, "Yes\n3\n"), 0);
    EXPECT_EQ(FileModel(), Fresh(3));
}

TEST_F(SetupProgramTest, AZeroedBudgetIsMarkedSetUpAgainAndKeepsTheRest) {
    // No answers are supplied in either pass: this path asks nothing, with or without --defaults.
    for (bool defaults : {false, true}) {
        SCOPED_TRACE(defaults);
        BudgetModel zeroed = PopulatedModel();
        zeroed.SetupDone = 0;
        WriteFileText("PURSFILE", FormatDataFile(zeroed));
        EXPECT_EQ(
            Run(defaults ? std::vector<std::string>{"--defaults"} : std::vector<std::string>{}), 0);
        // The expected model differs from the zeroed one in the flag alone, so losing anything
        // else from the budget fails the comparison.
        BudgetModel expected = zeroed;
        expected.SetupDone = 1;
        EXPECT_EQ(FileModel(), expected);
    }
}

TEST_F(SetupProgramTest, AnUnreadableBudgetIsNeverReplacedWithoutAsking) {
    // A single field is far too little for a budget, so loading it runs out of input.
    WriteFileText("PURSFILE", "\"short\"\r\n");
    EXPECT_NE(Run({"--defaults"}), 0);
    EXPECT_THAT(err.str(), ::testing::HasSubstr("Input past end of file"));
    EXPECT_EQ(ReadFileText("PURSFILE"), "\"short\"\r\n");
    // Keeping a damaged file counts as a failure even when the user chose it, unlike keeping a
    // readable budget.
    EXPECT_NE(Run({}, "no\n"), 0);
    EXPECT_EQ(ReadFileText("PURSFILE"), "\"short\"\r\n");
    EXPECT_EQ(Run({}, "y\n4\n"), 0);
    EXPECT_EQ(FileModel(), Fresh(4));
}

// Everything in the directory: each name with its contents (a directory as "/").
std::map<std::string, std::string> DirectoryContents() {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator("."))
        contents[entry.path().filename()] =
            entry.is_directory() ? "/" : ReadFileText(entry.path().filename().string());
    return contents;
}

// Each row of the text on the terminal, where the typed answer ends the row of its prompt.
void ExpectLinesWithin80Columns(std::string text, size_t typed = 0) {
    const std::string prompt_end = "leave): ";
    for (size_t at = text.find(prompt_end); at != std::string::npos;
         at = text.find(prompt_end, at)) {
        at += prompt_end.size();
        text.insert(at, std::string(typed, 'x') + "\n");
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

// Z at any question, or the end of the input, leaves the directory exactly as it was: the
// questions come first and the writing after the last answer.
TEST_F(SetupProgramTest, LeavingAtAnyQuestionWritesNothing) {
    const std::string budget = FormatDataFile(PopulatedModel());
    struct Case {
        const char* before;  // PURSFILE's contents; nullptr for none
        const char* answers;
    };
    const Case cases[] = {
        {nullptr, "Z\n"},           {nullptr, "7\nz\n"},          {nullptr, ""},
        {budget.c_str(), "Z\n"},    {budget.c_str(), "yes\nZ\n"}, {budget.c_str(), ""},
        {"\"short\"\r\n", " z \n"}, {"\"short\"\r\n", "y\nZ\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before ? c.before : "none").substr(0, 8) + " " + c.answers);
        TempDataDir own;
        WriteFileText("CLRVALUE", "kept");
        if (c.before != nullptr) WriteFileText("PURSFILE", c.before);
        // The lock's own file, which the lock may leave, is not the set-up's doing.
        auto before = DirectoryContents();
        before.erase("PURSFILE.LCK");
        EXPECT_EQ(Run({"--mono"}, c.answers), 1);
        auto after = DirectoryContents();
        after.erase("PURSFILE.LCK");
        EXPECT_EQ(after, before);
        EXPECT_THAT(out.str(), ::testing::EndsWith(
                                   "Left with nothing written; the directory is as it was.\n"));
    }
}

TEST_F(SetupProgramTest, EveryQuestionAndTextFitsEightyColumns) {
    ExpectLinesWithin80Columns(SetupUsage());
    WriteFileText("PURSFILE", "\"short\"\r\n");
    const char* const answers[] = {"x\ny\nx\n2\n", "yes\n3\n", "no\n"};
    for (const char* answer : answers) {
        Run({}, answer);
        ExpectLinesWithin80Columns(out.str(), 3);  // room for a "yes"
        ExpectLinesWithin80Columns(err.str());
    }
}

TEST(SetupArguments, RefusesWhatItDoesNotKnow) {
    for (std::vector<std::string> arguments : {std::vector<std::string>{"--backup"},
                                               {"--backup", "6"},
                                               {"--backup=0"},
                                               {"-x"},
                                               {"--blink"},
                                               {"--mono=1"},
                                               {"PURSFILE"},
                                               {"--backup", "12"}}) {
        SCOPED_TRACE(arguments.back());
        SetupOptions options;
        std::string error;
        EXPECT_FALSE(ParseSetupArguments(arguments, options, error));
        EXPECT_FALSE(error.empty());
    }
    // The refusal says what was wrong on one line and what pursconf takes on the next.
    const std::pair<std::vector<std::string>, std::string> refusals[] = {
        {{"extra"}, "pursconf: takes options only, not \"extra\" (try pursconf --help)"},
        {{"--mono", "-x"}, "pursconf: unknown option \"-x\" (try pursconf --help)"},
        {{"--backup", "123456789012345678"},
         "pursconf: --backup takes 1 to 5, not \"1234567890123...\" (try pursconf --help)"},
        {{"--backup"}, "pursconf: --backup needs a value from 1 to 5 (try pursconf --help)"},
    };
    for (const auto& [arguments, first] : refusals) {
        SetupOptions options;
        std::string error;
        EXPECT_FALSE(ParseSetupArguments(arguments, options, error));
        EXPECT_EQ(SetupRefusal(error),
                  first + "\nUsage: pursconf [--defaults] [--mono] [--no-blink] [--backup N]\n");
        ExpectLinesWithin80Columns(SetupRefusal(error));
    }
    SetupOptions options;
    std::string error;
    EXPECT_TRUE(ParseSetupArguments({"--backup=2", "--mono", "--help", "--no-blink", "--version"},
                                    options, error));
    EXPECT_EQ(options.backup, 2);
    EXPECT_TRUE(options.mono);
    EXPECT_TRUE(options.help);
    EXPECT_TRUE(options.no_blink);
    EXPECT_TRUE(options.version);
    EXPECT_TRUE(ParseSetupArguments({"--backup", "3", "-h"}, options, error));
    EXPECT_EQ(options.backup, 3);
}

}  // namespace
}  // namespace purs
