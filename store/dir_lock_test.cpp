#include "store/dir_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "store/data_file.h"
#include "testing/test_support.h"

namespace purs {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDataDir;

// What a second program started now in the current directory would get: "taken", or its
// refusal. The child forgets the lock it inherits, so it asks for it as a new process would.
std::string TryLockInAnotherProcess() {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        ForgetInheritedLock();
        std::string refusal;
        std::string answer = LockDataDirectory(refusal) ? "taken" : refusal;
        (void)!write(out[1], answer.data(), answer.size());
        _exit(0);
    }
    close(out[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    waitpid(child, nullptr, 0);
    return answer;
}

std::string InUseBy(long pid) {
    return "the budget here is open in another program (process " + std::to_string(pid) + ")";
}

class DirLockTest : public ::testing::Test {
  protected:
    ~DirLockTest() override {
        UnlockDataDirectory();
        unsetenv(LockHandOverVariable);
    }
    TempDataDir dir;
    std::string refusal;
};

TEST_F(DirLockTest, ASecondProgramIsRefusedWithTheHoldersProcessIdUntilTheLockIsDropped) {
    testing_support::WriteFileText(DataFileName, "");
    ASSERT_TRUE(LockDataDirectory(refusal)) << refusal;
    EXPECT_TRUE(HoldsDataDirectoryLock());
    EXPECT_EQ(TryLockInAnotherProcess(), InUseBy(getpid()));
    UnlockDataDirectory();
    EXPECT_TRUE(fs::exists(LockFileName));  // kept for the next program, unlocked
    EXPECT_EQ(TryLockInAnotherProcess(), "taken");
}

// A program that refuses to start in a directory without a budget (or pursconf left before
// it wrote one) leaves no lock file there; one that found the file, or ends beside a budget,
// keeps it.
TEST_F(DirLockTest, TheLockFileGoesAtTheEndOnlyWhenThisProgramMadeItAndNoBudgetIsThere) {
    struct Case {
        bool budget, lock_file_before, kept;
    };
    for (Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        if (c.budget) testing_support::WriteFileText(DataFileName, "");
        if (c.lock_file_before) testing_support::WriteFileText(LockFileName, "");
        ASSERT_TRUE(LockDataDirectory(refusal)) << refusal;
        EXPECT_TRUE(fs::exists(LockFileName));
        UnlockDataDirectory();
        EXPECT_EQ(fs::exists(LockFileName), c.kept) << c.budget << c.lock_file_before;
        EXPECT_EQ(TryLockInAnotherProcess(), "taken");
        fs::remove(DataFileName);
        fs::remove(LockFileName);
    }
}

TEST_F(DirLockTest, TheLockFileOfAKilledHolderNeverBlocks) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    if (holder == 0) {
        std::string ignored;
        bool taken = LockDataDirectory(ignored);
        (void)!write(ready[1], taken ? "1" : "0", 1);
        pause();
        _exit(0);
    }
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    ASSERT_EQ(taken, '1');
    EXPECT_EQ(TryLockInAnotherProcess(), InUseBy(holder));
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(fs::exists(LockFileName));
    EXPECT_TRUE(LockDataDirectory(refusal)) << refusal;
}

// What the started program finds after an exec: the lock file's open, locked descriptor
// named in the environment.
TEST_F(DirLockTest, ALockHandedOverInTheEnvironmentIsAdoptedAndHeldOn) {
    int inherited = open(LockFileName, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(inherited, 0);
    ASSERT_EQ(flock(inherited, LOCK_EX | LOCK_NB), 0);
    setenv(LockHandOverVariable, std::to_string(inherited).c_str(), 1);
    ASSERT_TRUE(LockDataDirectory(refusal)) << refusal;
    EXPECT_EQ(std::getenv(LockHandOverVariable), nullptr);
    EXPECT_EQ(TryLockInAnotherProcess(), InUseBy(getpid()));
    KeepLockAcrossExec();
    EXPECT_EQ(std::getenv(LockHandOverVariable), std::to_string(inherited));
    EXPECT_EQ(fcntl(inherited, F_GETFD) & FD_CLOEXEC, 0);
}

TEST_F(DirLockTest, ADescriptorInTheEnvironmentThatIsNotTheLockFileIsLeftAlone) {
    int other = open("OTHER", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    for (std::string named : {std::to_string(other), std::string("1"), std::string("x")}) {
        setenv(LockHandOverVariable, named.c_str(), 1);
        ASSERT_TRUE(LockDataDirectory(refusal)) << refusal;
        EXPECT_EQ(TryLockInAnotherProcess(), InUseBy(getpid())) << named;
        UnlockDataDirectory();
    }
    EXPECT_EQ(fcntl(other, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);  // still open, untouched
    EXPECT_EQ(fs::file_size("OTHER"), 0u);
    close(other);
}

TEST_F(DirLockTest, ALockFileThatIsNotARegularFileRefusesTheStartAndIsNotFollowed) {
    testing_support::WriteFileText("TARGET", "keep");
    const std::string not_regular = "PURSFILE.LCK in this directory is not a regular file";
    auto directory = [] { fs::create_directory(LockFileName); };
    auto fifo = [] { mkfifo(LockFileName, 0644); };
    auto link = [] { fs::create_symlink("TARGET", LockFileName); };
    for (auto make : {+directory, +fifo, +link}) {
        make();
        EXPECT_FALSE(LockDataDirectory(refusal));
        EXPECT_EQ(refusal, not_regular);
        EXPECT_FALSE(HoldsDataDirectoryLock());
        fs::remove(LockFileName);
    }
    EXPECT_EQ(testing_support::ReadFileText("TARGET"), "keep");
}

TEST_F(DirLockTest, AReadOnlyDirectoryRunsUnlockedAndAnExistingLockFileStillCounts) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only directory anyway";
    chmod(".", 0555);
    EXPECT_TRUE(LockDataDirectory(refusal)) << refusal;
    EXPECT_FALSE(HoldsDataDirectoryLock());
    chmod(".", 0755);
    testing_support::WriteFileText(LockFileName, "");
    chmod(LockFileName, 0444);
    chmod(".", 0555);
    ASSERT_TRUE(LockDataDirectory(refusal)) << refusal;
    EXPECT_TRUE(HoldsDataDirectoryLock());
    EXPECT_EQ(TryLockInAnotherProcess(), "the budget here is open in another program");
    chmod(".", 0755);
}

}  // namespace
}  // namespace purs
