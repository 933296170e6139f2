// Saving: the file itself, the backup copy by DiskSetup with its disk prompts, and what a
// refused or failed write leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_exit.h"
#include "base/safe_write.h"
#include "console/console.h"
#include "console/save_prompts.h"
#include "store/data_file.h"
#include "store/populated_model.h"
#include "testing/test_support.h"

namespace purs {
namespace {

namespace fs = std::filesystem;
using testing_support::PairOf;
using testing_support::PopulatedModel;
using testing_support::ProgramState;
using testing_support::ReadFileText;
using testing_support::TempDataDir;
using testing_support::TextAt;
using testing_support::WriteFileText;

std::vector<std::string> FilesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Padded(const std::string& text, size_t width) {
    return text + std::string(width - text.size(), ' ');
}

std::string SaveError() {
    try {
        SaveDataFile();
    } catch (const FatalError& error) {
        return error.what();
    }
    return "(no error)";
}

class SaveDataFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Model = PopulatedModel();
        MenuChoice = 1;
    }
    bool PairTwoSelected() const {
        return TheScreen().fg == ColourPair[2].fg && TheScreen().bg == ColourPair[2].bg;
    }
    ProgramState state;
    TempDataDir dir;
};

TEST_F(SaveDataFileTest, DiskSetupFourKeepsAnIdenticalCopyBesideTheFile) {
    DiskSetup = 4;
    SaveDataFile();
    EXPECT_EQ(ReadFileText("PURSFILE"), FormatDataFile(Model));
    EXPECT_EQ(ReadFileText("PURSFILE.BAK"), ReadFileText("PURSFILE"));
    EXPECT_THAT(FilesIn("."), ::testing::ElementsAre("PURSFILE", "PURSFILE.BAK"));
    EXPECT_EQ(state.keys.ShowCount(), 1) << "shown once before the write: no prompt, no key wait";
    EXPECT_TRUE(PairTwoSelected());
}

TEST_F(SaveDataFileTest, DiskSetupThreeOrAnUnknownValueWritesNoBackup) {
    for (int setup : {3, 0, 6, -1}) {
        SCOPED_TRACE(setup);
        DiskSetup = static_cast<std::int16_t>(setup);
        SaveDataFile();
        EXPECT_EQ(ReadFileText("PURSFILE"), FormatDataFile(Model));
        EXPECT_THAT(FilesIn("."), ::testing::ElementsAre("PURSFILE"));
        EXPECT_TRUE(PairTwoSelected());
    }
}

TEST_F(SaveDataFileTest, SavedFileLoadsBackIntoTheSameBudget) {
    DiskSetup = 3;
    SaveDataFile();
    ResetBudgetModel();
    LoadDataFile();
    BudgetModel expected = PopulatedModel();
    EXPECT_EQ(Model, expected);
}

struct FloppyCase {
    int disk_setup;
    const char* drive;
    const char* prompt;
    bool program_disk_prompt;
};
const FloppyCase kFloppyCases[] = {
    {1, "DRIVEA", "Place back-up disk in Drive A, then press SHIFT D.", true},
    {5, "DRIVEA", "Place back-up disk in Drive A, then press SHIFT D.", false},
    {2, "DRIVEB", "Place back-up disk in Drive B, then press SHIFT D.", false},
};

// A program without a display (the set-up program, a tool) has no one to ask for a disk:
// every backup copy is written at once, and nothing is drawn.
TEST_F(SaveDataFileTest, WithoutADisplayTheFloppyBackupIsWrittenWithoutAsking) {
    InstallDisplay(nullptr);
    InstallSavePrompts(nullptr);
    for (const auto& c : kFloppyCases) {
        SCOPED_TRACE(c.disk_setup);
        fs::remove_all(c.drive);
        fs::create_directory(c.drive);
        DiskSetup = static_cast<std::int16_t>(c.disk_setup);
        const Screen before = TheScreen();
        SaveDataFile();
        EXPECT_EQ(ReadFileText(fs::path(c.drive) / "PURSFILE"), FormatDataFile(Model));
        EXPECT_EQ(TheScreen().cells, before.cells);
    }
}

TEST_F(SaveDataFileTest, FloppyBackupPromptsUntilDAndWritesToTheDrive) {
    for (const auto& c : kFloppyCases) {
        SCOPED_TRACE(c.disk_setup);
        fs::remove_all(c.drive);
        fs::create_directory(c.drive);
        ProgramState fresh;
        Model = PopulatedModel();
        MenuChoice = 1;
        DiskSetup = static_cast<std::int16_t>(c.disk_setup);
        MoveCursor(PromptRow, 1);
        PrintText("left over from before");
        fresh.keys.Snap().Type("x").Snap().Type("D");
        if (c.program_disk_prompt) fresh.keys.Snap().Type("q").Snap().Type("d");

        SaveDataFile();

        const std::string program = "Place program disk in Drive A, then press SHIFT D.";
        std::vector<std::string> prompts = {c.prompt, c.prompt};
        if (c.program_disk_prompt) prompts.insert(prompts.end(), {program, program});
        ASSERT_EQ(fresh.keys.SnapshotCount(), prompts.size());
        for (size_t n = 0; n < prompts.size(); ++n) {
            SCOPED_TRACE(n);
            const Screen& shown = fresh.keys.Snapshot(n);
            EXPECT_EQ(shown.RowText(PromptRow), Padded(prompts[n], 80));
            EXPECT_EQ(PairOf(shown.At(PromptRow, 1)), 3);
            EXPECT_EQ(PairOf(shown.At(PromptRow, 80)), 3);
        }
        EXPECT_EQ(fresh.keys.KeysLeft(), 0u);
        EXPECT_EQ(ReadFileText(fs::path(c.drive) / "PURSFILE"), ReadFileText("PURSFILE"));
        EXPECT_EQ(ReadFileText("PURSFILE"), FormatDataFile(Model));
        // After the program-disk prompt the row is cleared; otherwise the message stays.
        EXPECT_EQ(TheScreen().RowText(PromptRow),
                  Padded(c.program_disk_prompt ? "" : "Now Saving Backup Data", 80));
        EXPECT_TRUE(PairTwoSelected());
        EXPECT_THAT(FilesIn(c.drive), ::testing::ElementsAre("PURSFILE"));
    }
}

TEST_F(SaveDataFileTest, DuringDisplayIncomeAndSavingsThePromptsStartAtColumnTwenty) {
    fs::create_directory("DRIVEA");
    MenuChoice = 4;
    DiskSetup = 1;
    MoveCursor(PromptRow, 1);
    SetColourPair(2);
    PrintText("left block, 19 wide and more");
    state.keys.Snap().Type("D").Snap().Type("D");

    SaveDataFile();

    const std::string left = "left block, 19 wide";
    for (size_t n = 0; n < 2; ++n) {
        const Screen& shown = state.keys.Snapshot(n);
        EXPECT_EQ(TextAt(shown, PromptRow, 1, 19), left);
        EXPECT_EQ(PairOf(shown.At(PromptRow, 1)), 2);
        EXPECT_EQ(PairOf(shown.At(PromptRow, 20)), 3);
    }
    EXPECT_EQ(TextAt(state.keys.Snapshot(0), PromptRow, 20, 61),
              Padded("Place back-up disk in Drive A, then press SHIFT D.", 61));
    EXPECT_EQ(TextAt(state.keys.Snapshot(1), PromptRow, 20, 61),
              Padded("Place program disk in Drive A, then press SHIFT D.", 61));
    EXPECT_EQ(TheScreen().RowText(PromptRow), Padded(left, 80));
}

TEST_F(SaveDataFileTest, ColumnTwentyAlsoHoldsTheSavingMessage) {
    fs::create_directory("DRIVEB");
    MenuChoice = 4;
    DiskSetup = 2;
    state.keys.Type("d");
    SaveDataFile();
    EXPECT_EQ(TextAt(TheScreen(), PromptRow, 20, 22), "Now Saving Backup Data");
    EXPECT_EQ(TextAt(TheScreen(), PromptRow, 1, 19), std::string(19, ' '));
}

TEST_F(SaveDataFileTest, AMissingDriveIsDiskNotReadyAfterTheFileIsSaved) {
    WriteFileText("PURSFILE", "old");
    WriteFileText("DRIVEA", "a plain file, not a drive");
    for (int setup : {1, 2, 5}) {
        SCOPED_TRACE(setup);
        DiskSetup = static_cast<std::int16_t>(setup);
        Model.ItemCount = static_cast<std::int16_t>(setup);
        state.keys.Type("D").Type("x");  // x: not to be tried again
        EXPECT_EQ(SaveError(), "Disk not ready");
        EXPECT_EQ(TheScreen().RowText(PromptRow), Padded("Disk not ready", 80));
        EXPECT_EQ(ReadFileText("PURSFILE"), FormatDataFile(Model));
        EXPECT_THAT(FilesIn("."), ::testing::ElementsAre("DRIVEA", "PURSFILE"));
    }
}

// Notes, at every screen sent to the terminal, its row 24 and whether the files were there yet.
class ShowRecorder : public ScriptedKeys {
  public:
    void Show(const Screen& screen) override {
        ScriptedKeys::Show(screen);
        shown.push_back(screen.RowTrimmed(PromptRow) + (fs::exists("PURSFILE") ? " +main" : "") +
                        (fs::exists("DRIVEB/PURSFILE") ? " +backup" : ""));
    }
    std::vector<std::string> shown;
};

// The save's messages are on the terminal before the disk is touched, not at the next key wait.
TEST_F(SaveDataFileTest, EachMessageOfTheSaveIsShownBeforeItsWrite) {
    ShowRecorder keys;
    InstallDisplay(&keys);
    fs::create_directory("DRIVEB");
    DiskSetup = 2;
    ShowSaveMessage("Now Saving Data.");
    keys.Type("D");
    SaveDataFile();
    EXPECT_THAT(keys.shown,
                ::testing::ElementsAre("Now Saving Data.",
                                       "Place back-up disk in Drive B, then press SHIFT D. +main",
                                       "Now Saving Backup Data +main"));
    EXPECT_TRUE(fs::exists("DRIVEB/PURSFILE"));
    InstallDisplay(&state.keys);
}

// A user who puts the disk in when asked to: the drive appears at the R.
class DiskInsertedAtR : public ScriptedKeys {
  public:
    std::string NextKey() override {
        std::string key = ScriptedKeys::NextKey();
        if (key == "R") fs::create_directory("DRIVEB");
        return key;
    }
};

TEST_F(SaveDataFileTest, AMendableFaultIsOfferedAgainAndTheSaveGoesOnAsIfItHadWorked) {
    DiskInsertedAtR keys;
    InstallDisplay(&keys);
    DiskSetup = 2;
    SetColours(14, 1);
    MoveCursor(5, 1);
    PrintText("the user's screen");
    const Screen before = TheScreen();
    // D to the disk prompt, the fault, r: again but still no disk, D, the fault, R with the
    // disk, D: saved.
    keys.Type("D").Snap().Type("r").Type("D").Type("R").Snap().Type("D");
    EXPECT_EQ(SaveError(), "(no error)");
    EXPECT_EQ(keys.KeysLeft(), 0u);
    ASSERT_EQ(keys.SnapshotCount(), 2u);
    const Screen& offer = keys.Snapshot(0);
    EXPECT_EQ(offer.RowTrimmed(22),
              "Press R to save again once space is freed or the disk is ready.");
    EXPECT_EQ(offer.RowTrimmed(24), "Disk not ready");
    EXPECT_EQ(offer.RowTrimmed(25), "Hit any key to return to system");
    EXPECT_EQ(keys.Snapshot(1).RowText(5), before.RowText(5));
    EXPECT_EQ(TheScreen().RowText(5), before.RowText(5));
    EXPECT_EQ(ReadFileText("DRIVEB/PURSFILE"), FormatDataFile(Model));
    EXPECT_EQ(ReadFileText("PURSFILE"), FormatDataFile(Model));
    EXPECT_TRUE(PairTwoSelected());
    InstallDisplay(&state.keys);
}

TEST_F(SaveDataFileTest, AnyOtherKeyAtTheOfferEndsTheProgramAsBefore) {
    DiskSetup = 2;
    state.keys.Type("D").Type("\r");
    EXPECT_THROW(SaveDataFile(), AnsweredFatalError);
    EXPECT_EQ(state.keys.KeysLeft(), 0u);
    EXPECT_EQ(ReadFileText("PURSFILE"), FormatDataFile(Model));  // the main file was saved
}

TEST_F(SaveDataFileTest, ADriveMayBeALinkToADirectory) {
    fs::create_directory("stick");
    fs::create_directory_symlink("stick", "DRIVEB");
    DiskSetup = 2;
    state.keys.Type("D");
    SaveDataFile();
    EXPECT_EQ(ReadFileText("stick/PURSFILE"), FormatDataFile(Model));
    EXPECT_TRUE(fs::is_symlink("DRIVEB"));
}

TEST_F(SaveDataFileTest, ALeftOverTemporaryFileIsReplacedAndGone) {
    // Under the name this process saves through: a killed program of the same process id.
    WriteFileText(TemporaryFileFor("PURSFILE"), "from a save that was killed");
    DiskSetup = 3;
    SaveDataFile();
    EXPECT_EQ(ReadFileText("PURSFILE"), FormatDataFile(Model));
    EXPECT_THAT(FilesIn("."), ::testing::ElementsAre("PURSFILE"));
}

TEST_F(SaveDataFileTest, TemporaryNamesDifferBetweenProcesses) {
    EXPECT_EQ(TemporaryFileFor("DRIVEA/PURSFILE"),
              "DRIVEA/PURSFILE." + std::to_string(getpid()) + ".TMP");
}

// Another program's save between this one's load and save: the other's file stays and this
// save stops. Its own saves and a reload never count as changes.
TEST_F(SaveDataFileTest, AFileChangedSinceItWasLoadedIsNotReplaced) {
    DiskSetup = 4;
    SaveDataFile();
    LoadDataFile();
    SaveDataFile();
    SaveDataFile();
    const std::string others = FormatDataFile(PopulatedModel()) + "\r\n";
    for (bool by_rename : {true, false}) {
        LoadDataFile();
        const std::string backup = ReadFileText("PURSFILE.BAK");
        WriteFileText(by_rename ? "OTHER" : "PURSFILE", others);
        if (by_rename) fs::rename("OTHER", "PURSFILE");
        EXPECT_EQ(SaveError(), ChangedDataFileMessage);
        EXPECT_EQ(ReadFileText("PURSFILE"), others);
        EXPECT_EQ(ReadFileText("PURSFILE.BAK"), backup);
        EXPECT_THAT(FilesIn("."), ::testing::ElementsAre("PURSFILE", "PURSFILE.BAK"));
    }
    LoadDataFile();
    EXPECT_EQ(SaveError(), "(no error)");
    fs::remove("PURSFILE");  // nothing left to lose: the save writes a new one
    EXPECT_EQ(SaveError(), "(no error)");
}

// A directory where the backup copy or a temporary file belongs is in the way of the save, not
// a fault of the device; the last good files stay.
TEST_F(SaveDataFileTest, ADirectoryInTheWayIsPathFileAccessError) {
    for (bool backup : {true, false}) {
        SCOPED_TRACE(backup);
        WriteFileText("PURSFILE", "the last good file");
        DataFileStamp = {};
        fs::create_directory(backup ? "PURSFILE.BAK" : TemporaryFileFor("PURSFILE"));
        fs::create_directory((backup ? "PURSFILE.BAK/" : TemporaryFileFor("PURSFILE") + "/") +
                             std::string("inside"));
        DiskSetup = 4;
        EXPECT_EQ(SaveError(), "Path/File access error");
        if (!backup) {
            EXPECT_EQ(ReadFileText("PURSFILE"), "the last good file");
        }
        fs::remove_all(backup ? "PURSFILE.BAK" : TemporaryFileFor("PURSFILE"));
    }
}

// A PURSFILE that is a link (to a file on another disk, say): the save replaces the link's
// target, through a chain of links and relative ones too, and the links stay links. A link to
// a file not made yet names the file the save creates.
TEST_F(SaveDataFileTest, ASaveThroughASymbolicLinkWritesItsTargetAndKeepsTheLink) {
    fs::create_directories("stick/budget");
    WriteFileText("stick/budget/DATA", "old");
    fs::create_symlink("budget/DATA", "stick/LINK");
    fs::create_symlink("stick/LINK", "PURSFILE");
    DiskSetup = 4;
    SaveDataFile();
    EXPECT_TRUE(fs::is_symlink("PURSFILE"));
    EXPECT_TRUE(fs::is_symlink("stick/LINK"));
    EXPECT_EQ(ReadFileText("stick/budget/DATA"), FormatDataFile(Model));
    EXPECT_THAT(FilesIn("stick/budget"), ::testing::ElementsAre("DATA"));
    EXPECT_EQ(ReadFileText("PURSFILE.BAK"), FormatDataFile(Model));
    fs::remove("stick/budget/DATA");
    DataFileStamp = {};
    SaveDataFile();
    EXPECT_EQ(ReadFileText("stick/budget/DATA"), FormatDataFile(Model));
    fs::remove("PURSFILE");
    fs::create_symlink("PURSFILE", "PURSFILE");  // a circle
    EXPECT_EQ(SaveError(), "Path not found");
    fs::remove("PURSFILE");
    mkfifo("FIFO", 0644);
    for (const char* special : {"FIFO", "/dev/null"}) {
        fs::create_symlink(special, "PURSFILE");
        DataFileStamp = {};
        EXPECT_EQ(SaveError(), "PURSFILE is not a regular file");
        EXPECT_FALSE(fs::is_regular_file(special));
        fs::remove("PURSFILE");
    }
}

TEST_F(SaveDataFileTest, TheFileKeepsItsPermissions) {
    WriteFileText("PURSFILE", "old");
    fs::permissions("PURSFILE", fs::perms::owner_read | fs::perms::owner_write);
    DiskSetup = 3;
    SaveDataFile();
    EXPECT_EQ(fs::status("PURSFILE").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// Runs a save in a child process with the given limits and returns what it reported. A
// process of root may write anywhere, so the child gives up root first; a plain user
// makes the directory read-only instead.
void SaveInChild(bool read_only_directory, rlim_t file_size_limit) {
    InstallSavePrompts(nullptr);  // no one to offer the save again to: the fault itself counts
    if (read_only_directory) {
        if (geteuid() == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(97);
        } else {
            chmod(".", 0555);
        }
    }
    if (file_size_limit != RLIM_INFINITY) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{file_size_limit, file_size_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    try {
        SaveDataFile();
    } catch (const FatalError& error) {
        std::fprintf(stderr, "stopped: %s\n", error.what());
        _exit(1);
    }
    _exit(0);
}

TEST_F(SaveDataFileTest, AReadOnlyDirectoryIsPermissionDeniedWithTheOldFileIntact) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    WriteFileText("PURSFILE", "the last good file");
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    DiskSetup = 4;
    EXPECT_EXIT(SaveInChild(true, RLIM_INFINITY), ::testing::ExitedWithCode(1),
                "stopped: Permission denied");
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(ReadFileText("PURSFILE"), "the last good file");
    EXPECT_THAT(FilesIn("."), ::testing::ElementsAre("PURSFILE"));
}

TEST_F(SaveDataFileTest, ADiskThatFillsUpIsDiskFullWithTheOldFileIntact) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    WriteFileText("PURSFILE", "the last good file");
    DiskSetup = 4;
    ASSERT_GT(FormatDataFile(Model).size(), 4096u);
    EXPECT_EXIT(SaveInChild(false, 4096), ::testing::ExitedWithCode(1), "stopped: Disk full");
    EXPECT_EQ(ReadFileText("PURSFILE"), "the last good file");
    EXPECT_THAT(FilesIn("."), ::testing::ElementsAre("PURSFILE"));
}

TEST_F(SaveDataFileTest, ABackupThatFailsLeavesTheNewMainFileAndNoTemporaryFile) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    fs::create_directory("DRIVEB");
    WriteFileText("DRIVEB/PURSFILE", "old backup");
    fs::permissions("DRIVEB",
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    DiskSetup = 2;
    state.keys.Type("D");
    // Only the drive is closed to the child: the data directory is its own.
    EXPECT_EXIT(
        {
            if (geteuid() == 0) {
                if (chown(".", 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                    _exit(97);
            } else {
                chmod("DRIVEB", 0555);
            }
            SaveInChild(false, RLIM_INFINITY);
        },
        ::testing::ExitedWithCode(1), "stopped: Permission denied");
    EXPECT_EQ(ReadFileText("PURSFILE"), FormatDataFile(Model));
    EXPECT_EQ(ReadFileText("DRIVEB/PURSFILE"), "old backup");
    EXPECT_THAT(FilesIn("DRIVEB"), ::testing::ElementsAre("PURSFILE"));
}

struct ErrorCase {
    int error_number;
    const char* message;
};
const ErrorCase kErrorCases[] = {
    {ENOSPC, "Disk full"},        {EDQUOT, "Disk full"},
    {EFBIG, "Disk full"},         {EACCES, "Permission denied"},
    {EPERM, "Permission denied"}, {EROFS, "Permission denied"},
    {ENOENT, "File not found"},   {ENXIO, "Disk not ready"},
    {EIO, "Device I/O error"},    {EISDIR, "Path/File access error"},
    {ELOOP, "Path not found"},
};

TEST(FileErrorMessage, NamesTheFaultInTheClassicWords) {
    for (const auto& c : kErrorCases) {
        SCOPED_TRACE(c.error_number);
        EXPECT_EQ(FileErrorMessage(c.error_number), c.message);
    }
}

}  // namespace
}  // namespace purs

namespace purs {
namespace {

// Those of processes that are gone (and of earlier versions, without a process id) go; those of
// a program still running, and every other file, stay.
TEST(LeftoverSaveFiles, TemporaryFilesOfTheDataFileAndItsCopiesGoTheFilesStay) {
    testing_support::TempDataDir dir;
    std::filesystem::create_directory("DRIVEA");
    pid_t gone_pid = fork();
    if (gone_pid == 0) _exit(0);
    waitpid(gone_pid, nullptr, 0);
    const std::string dead = "." + std::to_string(gone_pid) + ".TMP";
    const std::string running = "." + std::to_string(getppid()) + ".TMP";
    const std::string own = "." + std::to_string(getpid()) + ".TMP";
    const std::vector<std::string> gone = {"PURSFILE.TMP",        "PURSFILE.BAK.TMP",
                                           "DRIVEA/PURSFILE.TMP", "PURSFILE" + dead,
                                           "PURSFILE.BAK" + own,  "DRIVEA/PURSFILE" + dead};
    const std::vector<std::string> kept = {"PURSFILE",    "PURSFILE.BAK",       "DRIVEA/PURSFILE",
                                           "OTHER.TMP",   "PURSFILE" + running, "PURSFILE.x.TMP",
                                           "OTHER" + dead};
    for (const auto& names : {gone, kept})
        for (const std::string& name : names) testing_support::WriteFileText(name, "x");
    RemoveLeftoverSaveFiles();
    for (const std::string& name : gone) EXPECT_FALSE(std::filesystem::exists(name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(name)) << name;
}

}  // namespace
}  // namespace purs
