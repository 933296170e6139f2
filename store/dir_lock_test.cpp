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
        // While the inherited descriptor is set, LockDataDirectory returns true at once, and every
        // answer would be "taken".
        ForgetInheritedLock();
        std::string refusal;
        std::string answer = LockDataDirectory(refusal) ? "taken" : refusal;
        (void)!write(out[1], answer.data(), answer.size());
        // _exit runs no exit handlers or destructors of the test program copied into the child.
        _exit(0);
    }
    // The read loop ends only when no write end is open; with this one left open it would wait
    // forever.
    close(out[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    // Once the child is reaped its descriptors are closed, so a lock it took is free again for the
    // caller.
    waitpid(child, nullptr, 0);
    return answer;
}

std::string InUseBy(long pid) {
    return "the budget here is open in another program (process " + std::to_string(pid) + ")";
}

class DirLockTest : public ::testing::Test {
  protected:
    // A lock left held would make the next test's LockDataDirectory succeed without looking at its
    // own directory. The variable is cleared separately because UnlockDataDirectory returns early
    // when no lock is held.
    ~DirLockTest() override {
        UnlockDataDirectory();
        unsetenv(LockHandOverVariable);
    }
    TempDataDir dir;
    std::string refusal;
};

TEST_F(DirLockTest, ASecondProgramIsRefusedWithTheHoldersProcessIdUntilTheLockIsDropped) {
    ASSERT_TRUE(LockDataDirectory(refusal)) << refusal;
    EXPECT_TRUE(HoldsDataDirectoryLock());
    EXPECT_EQ(TryLockInAnotherProcess(), InUseBy(getpid()));
    UnlockDataDirectory();
    EXPECT_EQ(TryLockInAnotherProcess(), "taken");
    EXPECT_TRUE(fs::is_empty("."));  // nothing made, nothing left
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
    EXPECT_TRUE(LockDataDirectory(refusal)) << refusal;
}

// What the started program finds after an exec: the lock file's open, locked descriptor
// named in the environment.
TEST_F(DirLockTest, ALockHandedOverInTheEnvironmentIsAdoptedAndHeldOn) {
    int inherited = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    // Each name fails a different check: an open descriptor of another file, a number not above 2,
    // and text without digits.
    for (std::string named : {std::to_string(other), std::string("1"), std::string("x")}) {
        setenv(LockHandOverVariable, named.c_str(), 1);
        ASSERT_TRUE(LockDataDirectory(refusal)) << refusal;
        EXPECT_EQ(TryLockInAnotherProcess(), InUseBy(getpid())) << named;
        // Without this the next round would return early on the held lock and never look at the
        // variable.
        UnlockDataDirectory();
    }
    EXPECT_EQ(fcntl(other, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);  // still open, untouched
    EXPECT_EQ(fs::file_size("OTHER"), 0u);
    close(other);
}

// A lock file of earlier versions, or anything put in its place, is not the lock: a hard
// link to PURSFILE or a link to another file is never written through or cut down.
TEST_F(DirLockTest, NothingNamedLikeALockFileIsTouchedOrStandsInTheWay) {
    testing_support::WriteFileText("PURSFILE", "the budget");
    auto hard_link = [] { fs::create_hard_link("PURSFILE", "PURSFILE.LCK"); };
    auto link = [] { fs::create_symlink("PURSFILE", "PURSFILE.LCK"); };
    auto fifo = [] { mkfifo("PURSFILE.LCK", 0644); };
    auto unreadable = [] {
        testing_support::WriteFileText("PURSFILE.LCK", "1");
        chmod("PURSFILE.LCK", 0);
    };
    for (auto make : {+hard_link, +link, +fifo, +unreadable}) {
        make();
        ASSERT_TRUE(LockDataDirectory(refusal)) << refusal;
        EXPECT_EQ(TryLockInAnotherProcess(), InUseBy(getpid()));
        UnlockDataDirectory();
        fs::remove("PURSFILE.LCK");
    }
    EXPECT_EQ(testing_support::ReadFileText("PURSFILE"), "the budget");
}

// A directory where nothing can be saved is locked all the same: two programs there would
// still both append to a register that lies elsewhere or may be written.
TEST_F(DirLockTest, AReadOnlyDirectoryIsLockedAndSaysWhyNothingCanBeSavedThere) {
    EXPECT_EQ(DataDirectoryReadOnlyReason(), "");
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only directory anyway";
    chmod(".", 0555);
    EXPECT_EQ(DataDirectoryReadOnlyReason(), "Permission denied");
    ASSERT_TRUE(LockDataDirectory(refusal)) << refusal;
    EXPECT_EQ(TryLockInAnotherProcess(), InUseBy(getpid()));
    chmod(".", 0755);
}

TEST_F(DirLockTest, ADirectoryThatCannotBeOpenedCannotBeLocked) {
    if (geteuid() == 0) GTEST_SKIP() << "root opens any directory";
    chmod(".", 0111);
    EXPECT_FALSE(LockDataDirectory(refusal));
    EXPECT_EQ(refusal, "the budget in this directory cannot be locked: Permission denied");
    EXPECT_FALSE(HoldsDataDirectoryLock());
    chmod(".", 0755);
}

TEST(FlockHolderIn, FindsTheWriteFlockOfTheFileAndNothingElse) {
    const std::string table =
        "1: POSIX  ADVISORY  WRITE 111 08:01:42 0 EOF\n"
        "2: FLOCK  ADVISORY  READ  222 08:01:42 0 EOF\n"
        "3: FLOCK  ADVISORY  WRITE 333 08:02:42 0 EOF\n"
        "4: FLOCK  ADVISORY  WRITE 444 fd:01:4242 0 EOF\n"
        "5: FLOCK  ADVISORY  WRITE 555 08:01:42 0 EOF\n"
        "5: -> FLOCK  ADVISORY  WRITE 666 08:01:42 0 EOF\n";
    struct Case {
        unsigned major, minor;
        unsigned long inode;
        long holder;
    } cases[] = {
        {8, 1, 42, 555}, {0xfd, 1, 4242, 444}, {8, 2, 42, 333}, {8, 1, 43, 0}, {8, 3, 42, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FlockHolderIn(table, c.major, c.minor, c.inode), c.holder) << c.inode;
    EXPECT_EQ(FlockHolderIn("", 8, 1, 42), 0);
    EXPECT_EQ(FlockHolderIn("1: FLOCK  ADVISORY  WRITE x 08:01:42 0 EOF\n", 8, 1, 42), 0);
}

TEST(RefusalText, EveryLineFitsTheTerminalAndNoWordIsLost) {
    const std::string longest = "the budget here is open in another program (process 4194304)";
    EXPECT_EQ(RefusalText("pursconf", longest), "pursconf: " + longest + "\n");
    const std::string reason =
        "the budget in this directory cannot be locked: Resource temporarily unavailable";
    EXPECT_EQ(RefusalText("pursprep", reason),
              "pursprep: the budget in this directory cannot be locked: Resource temporarily\n"
              "  unavailable\n");
}

}  // namespace
}  // namespace purs
