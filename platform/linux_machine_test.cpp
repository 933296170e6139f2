#include "platform/linux_machine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_exit.h"
#include "term/scripted_display.h"
#include "testing/test_support.h"

namespace purs {
namespace {

namespace fs = std::filesystem;

class FakeServer : public PrintServer {
  public:
    // The references must outlive the machine that owns this server; the fixture's members do.
    FakeServer(int count, int& asked, std::vector<std::string>& jobs)
        : count_(count), asked_(asked), jobs_(jobs) {}
    int DestinationCount() override {
        ++asked_;
        return count_;
    }
    bool SubmitText(const std::string& text) override {
        jobs_.push_back(text);
        return true;
    }

  private:
    int count_;
    int& asked_;
    std::vector<std::string>& jobs_;
};

class LinuxMachineTest : public ::testing::Test {
  protected:
    // Must come before the shift byte is written, because the machine passes Num Lock on only
    // while a display is installed.
    void SetUp() override { InstallDisplay(&keys); }
    // Runs before keys is destroyed, so no pointer to a dead display remains.
    void TearDown() override { InstallDisplay(nullptr); }
    std::unique_ptr<Machine> MachineWith(int destinations) {
        return MakeLinuxMachine(std::make_unique<FakeServer>(destinations, asked, jobs));
    }
    ScriptedKeys keys;
    int asked = 0;
    std::vector<std::string> jobs;
};

// The count sits in the top two bits: 2 << 6 is 0x80, and 12 is limited to 3, or 0xC0. Each case
// needs a new machine, since the count is kept after the first read.
TEST_F(LinuxMachineTest, EquipmentByteCountsPrintDestinationsUpToThree) {
    const int destinations[] = {0, 1, 2, 3, 4, 12};
    const int bits[] = {0x00, 0x40, 0x80, 0xC0, 0xC0, 0xC0};
    for (size_t k = 0; k < std::size(destinations); ++k) {
        SCOPED_TRACE("destinations " + std::to_string(destinations[k]));
        EXPECT_EQ(MachineWith(destinations[k])->ReadByte(EquipmentHighByte), bits[k]);
    }
}

TEST_F(LinuxMachineTest, PrintServerIsAskedOnlyWhenTheCountIsFirstRead) {
    auto machine = MachineWith(2);
    EXPECT_EQ(asked, 0);
    machine->ReadByte(EquipmentHighByte);
    machine->ReadByte(EquipmentHighByte);
    EXPECT_EQ(asked, 1);
}

TEST_F(LinuxMachineTest, NumLockBitSwitchesTheCursorKeyTranslation) {
    auto machine = MachineWith(0);
    EXPECT_EQ(machine->ReadByte(KeyboardShiftByte), 0);
    // Read, change and write back, so the other bits survive; 0xDF below is the complement of
    // 0x20.
    machine->WriteByte(KeyboardShiftByte, machine->ReadByte(KeyboardShiftByte) | 0x20);
    EXPECT_TRUE(keys.NumLock());
    EXPECT_EQ(machine->ReadByte(KeyboardShiftByte), 0x20);
    machine->WriteByte(KeyboardShiftByte, machine->ReadByte(KeyboardShiftByte) & 0xDF);
    EXPECT_FALSE(keys.NumLock());
    EXPECT_EQ(machine->ReadByte(KeyboardShiftByte), 0);
}

TEST_F(LinuxMachineTest, CtrlBreakVectorIsDivertedAndRestoredExactly) {
    auto machine = MachineWith(0);
    Vector saved = machine->ReadVector(CtrlBreakVector);
    Vector timer = machine->ReadVector(TimerTickVector);
    // Were the two equal, the diversion below could not be told from no change.
    EXPECT_NE(saved, timer);
    EXPECT_EQ(machine->ReadVector(CtrlBreakVector), saved);  // stable between reads
    machine->WriteVector(CtrlBreakVector, timer);
    EXPECT_EQ(machine->ReadVector(CtrlBreakVector), timer);
    machine->WriteVector(CtrlBreakVector, saved);
    EXPECT_EQ(machine->ReadVector(CtrlBreakVector), saved);
    EXPECT_EQ(machine->ReadVector(TimerTickVector), timer);
}

TEST_F(LinuxMachineTest, PrintedScreensReachTheServerAtTheFormFeedAndAtShutdown) {
    auto machine = MachineWith(1);
    Screen screen;
    screen.At(1, 1).code = 'X';
    machine->PrintScreen(screen);
    machine->PrintScreen(screen);
    machine->SendToPrinter("\f\r\n");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].substr(0, 2), "X\n");
    // Each screen gives "X" and a line end, then 24 bare line ends for the empty rows: 26
    // characters, twice. The form feed and the line end after it add nothing.
    EXPECT_EQ(jobs[0].size(), 2u * (2 + 24));
    machine->PrintScreen(screen);
    machine->Shutdown();
    EXPECT_EQ(jobs.size(), 2u);
}

// The first name is well formed but not found; the others fail the name check, two for their dots
// or slashes and one for being empty.
TEST_F(LinuxMachineTest, MissingSiblingStopsWithFileNotFound) {
    testing_support::TempDataDir dir;
    auto machine = MachineWith(0);
    for (const char* name : {"no-such-sibling", "../pursly", "/bin/sh", ""}) {
        SCOPED_TRACE(name);
        try {
            machine->StartProgram(name);
            // Reached only if StartProgram returns, which it must not do without throwing.
            FAIL() << "started";
        } catch (const FatalError& error) {
            EXPECT_STREQ(error.what(), "File not found");
        }
    }
    EXPECT_FALSE(keys.Released());  // the terminal stays in use for the message
}

// The data directory is current while the programs run; a program it carries is never run,
// neither found there directly nor through a PATH entry that names it ("", ".", "bin").
TEST_F(LinuxMachineTest, SiblingIsFoundBesideThisProgramThenOnPathNeverInTheCurrentDirectory) {
    testing_support::TempDataDir dir;
    const std::string saved_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    fs::create_directories("bin");
    fs::create_directories("elsewhere");
    for (const char* place : {"purstry", "bin/purstry", "elsewhere/purstry"}) {
        testing_support::WriteFileText(place, "#!/bin/true\n");
        chmod(place, 0755);
    }
    const std::string elsewhere = (dir.path() / "elsewhere").string();
    struct Case {
        std::string path;
        std::string found;
    } cases[] = {
        {"", ""},
        {".", ""},
        {"::bin:.", ""},
        {":bin:" + elsewhere, elsewhere + "/purstry"},
        {"/nonexistent:" + elsewhere + ":.", elsewhere + "/purstry"},
    };
    for (const Case& c : cases) {
        setenv("PATH", c.path.c_str(), 1);
        EXPECT_EQ(FindSiblingProgram("PURSTRY"), c.found) << "PATH=" << c.path;
    }
    chmod("elsewhere/purstry", 0644);  // not executable: passed over
    setenv("PATH", elsewhere.c_str(), 1);
    EXPECT_EQ(FindSiblingProgram("PURSTRY"), "");
    // Beside the running program comes first, before PATH.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    fs::create_symlink(self, "elsewhere" / self.filename());
    EXPECT_EQ(FindSiblingProgram(self.filename().string()), self.string());
    setenv("PATH", saved_path.c_str(), 1);
}

}  // namespace
}  // namespace purs
