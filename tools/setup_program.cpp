#include "tools/setup_program.h"

#include <getopt.h>
#include <signal.h>
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <istream>
#include <ostream>

#include "base/command_line.h"
#include "base/program_exit.h"
#include "base/safe_write.h"
#include "console/console.h"
#include "store/budget_model.h"
#include "store/data_file.h"
#include "store/dir_lock.h"
#include "store/fresh_budget.h"

namespace purs {

namespace {

const char* const kUsage[] = {
    "Usage: pursconf [--defaults] [--mono] [--no-blink] [--backup N]",
    "",
    "Prepares the current directory for pursprep: writes the colour scheme CLRVALUE",
    "and, when there is none, a new, empty budget in PURSFILE. An existing PURSFILE",
    "is replaced only when you answer yes; one that pursprep refuses because set-up",
    "is not done (after Zero all values) is marked as set up again and keeps its",
    "contents. Nothing is written until the last question is answered; Z at any",
    "question (or Ctrl-C) leaves the directory as it was.",
    "",
    "  --defaults   ask nothing: the backup copy goes to PURSFILE.BAK; an existing",
    "               PURSFILE is left alone",
    "  --mono       a colour scheme for monochrome screens",
    "  --no-blink   the emphasised figures steady instead of flashing",
    "  --backup N   where the backup copy of a new PURSFILE goes (1 to 5, see below)",
    "  -h, --help   this text",
    "  --version    the version",
    "",
};

// Drives A: and B: of the backup choices are directories of the data directory, which the
// save's disk prompts ask the user to make ready ("Place back-up disk in Drive A, ...").
const char* const kBackupChoices[] = {
    "Where should pursprep keep the backup copy of your budget, made at every save?",
    "  1  On drive A: (the directory DRIVEA here), for pursprep itself kept on drive",
    "     A: (at every save you swap in the backup disk, then the program disk).",
    "  2  On drive B: (the directory DRIVEB here).",
    "  3  Nowhere: no backup copy.",
    "  4  In PURSFILE.BAK, next to PURSFILE in this directory (the usual choice).",
    "  5  On drive A: (the directory DRIVEA here), for pursprep kept on a hard disk.",
    "pursconf makes the directory you choose; for a copy on a USB stick, replace it",
    "by a link to the stick's mount point (ln -s /media/$USER/STICK DRIVEA).",
};

// Strips blanks at both ends, and a carriage return at the end, so that a line ending in CR LF
// still compares equal to a plain answer. A text of blanks alone comes back empty.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\t'))
        text.pop_back();
    size_t start = text.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::string Lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The questions of an interactive set-up, on the terminal's lines. Each answer is a line;
// Z, or the end of the input, leaves the set-up with nothing written.
class Questions {
  public:
    Questions(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    // 1..5, or 0 when the user left.
    int BackupPlace() {
        Introduce();
        for (const char* line : kBackupChoices) out_ << line << '\n';
        for (;;) {
            out_ << "Your choice (1-5, Enter for 4, Z to leave): " << std::flush;
            std::string answer;
            if (!Read(answer)) return 0;
            if (answer.empty()) return 4;
            if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '5') return answer[0] - '0';
            out_ << "Please answer with one of the digits 1 to 5, or Z.\n";
        }
    }

    // The lines of the question, the last one ending in the prompt. True for a yes; left()
    // tells a no from leaving.
    bool YesNo(std::initializer_list<const char*> lines) {
        Introduce();
        const char* last = "";
        for (const char* line : lines) {
            if (*last != '\0') out_ << last << '\n';
            last = line;
        }
        out_ << last << " (yes/no, Z to leave): " << std::flush;
        std::string answer;
        if (!Read(answer)) return false;
        answer = Lowered(answer);
        return answer == "y" || answer == "yes";
    }

    bool left() const { return left_; }

  private:
    void Introduce() {
        if (introduced_) return;
        introduced_ = true;
        out_ << "Nothing is written until the last answer; Z at any question leaves the\n"
                "directory as it is.\n";
    }

    // A line from the input; false (and left) at Z or at the end of the input.
    bool Read(std::string& answer) {
        if (!std::getline(in_, answer)) {
            out_ << '\n';
            left_ = true;
            return false;
        }
        answer = Trimmed(answer);
        if (Lowered(answer) == "z") left_ = true;
        return !left_;
    }

    std::istream& in_;
    std::ostream& out_;
    bool introduced_ = false;
    bool left_ = false;
};

// The drive directory a backup choice writes to, or null for choices 3 and 4, which need none.
const char* DriveFor(int disk_setup) {
    if (disk_setup == 1 || disk_setup == 5) return "DRIVEA";
    if (disk_setup == 2) return "DRIVEB";
    return nullptr;
}

// Makes the drive directory the backup copy needs; an existing directory or link to one
// is kept. False, with a message, when that is impossible.
bool MakeDrive(int disk_setup, std::ostream& out, std::ostream& err) {
    const char* drive = DriveFor(disk_setup);
    if (drive == nullptr) return true;
    struct stat st {};
    // stat follows symbolic links, so a link to a mounted directory passes as a directory. A plain
    // file or a dangling link of that name falls through to mkdir, which fails because the name is
    // taken.
    if (stat(drive, &st) == 0 && S_ISDIR(st.st_mode)) return true;
    if (mkdir(drive, 0777) != 0) {
        err << "pursconf: cannot make the backup drive directory " << drive << ": "
            << std::strerror(errno) << '\n';
        return false;
    }
    out << "Made the directory " << drive << " for the backup copy.\n";
    return true;
}

// Writes whatever the global Model holds at the moment, so the caller fills or loads it first. A
// FatalError becomes a message and false.
bool WriteDataFile(std::ostream& err) {
    try {
        WriteFileSafely(DataFileName, FormatDataFile(Model));
        return true;
    } catch (const FatalError& error) {
        err << "pursconf: cannot write PURSFILE: " << error.what() << '\n';
        return false;
    }
}

}  // namespace

bool ParseSetupArguments(const std::vector<std::string>& arguments, SetupOptions& options,
                         std::string& error) {
    static const option kOptions[] = {{"help", no_argument, nullptr, 'h'},
                                      {"version", no_argument, nullptr, 'V'},
                                      {"defaults", no_argument, nullptr, 'd'},
                                      {"mono", no_argument, nullptr, 'm'},
                                      {"no-blink", no_argument, nullptr, 'n'},
                                      {"backup", required_argument, nullptr, 'b'},
                                      {nullptr, 0, nullptr, 0}};
    std::vector<std::string> texts{"pursconf"};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(texts.size());
    opterr = 0;  // one message of our own instead of getopt's
    optind = 0;  // a fresh scan on every call
    for (;;) {
        const int at = optind == 0 ? 1 : optind;  // the argument being read
        const int option = getopt_long(argc, argv.data(), "+:h", kOptions, nullptr);
        if (option == -1) break;
        switch (option) {
            case 'h':
                options.help = true;
                break;
            case 'V':
                options.version = true;
                break;
            case 'd':
                options.defaults = true;
                break;
            case 'm':
                options.mono = true;
                break;
            case 'n':
                options.no_blink = true;
                break;
            case 'b': {
                const std::string value = optarg;
                if (value.size() != 1 || value[0] < '1' || value[0] > '5') {
                    error = "--backup takes 1 to 5, not " + QuotedArgument(value);
                    return false;
                }
                options.backup = value[0] - '0';
                break;
            }
            case ':':
                error = "--backup needs a value from 1 to 5";
                return false;
            default:
                error = "unknown option " + QuotedArgument(texts[static_cast<size_t>(at)]);
                return false;
        }
    }
    if (optind < argc) {
        error = "takes options only, not " + QuotedArgument(texts[static_cast<size_t>(optind)]);
        return false;
    }
    return true;
}

std::string SetupRefusal(const std::string& error) {
    return UsageError("pursconf", error) + kUsage[0] + '\n';
}

// The backup choices follow the option list because the --backup line there refers the reader to
// them.
std::string SetupUsage() {
    std::string text;
    for (const char* line : kUsage) text += std::string(line) + '\n';
    for (const char* line : kBackupChoices) text += std::string(line) + '\n';
    return text + "\nThe manual: man pursconf; the data file: man 5 PURSFILE.\n";
}

namespace {

// The scheme the options ask for. Without blink every foreground is taken out of the blinking
// range.
std::array<ColourPairEntry, 11> ChosenScheme(const SetupOptions& options) {
    // Masking with 15 takes 16 off the blinking foregrounds, 16 to 31, and leaves 0 to 15 alone:
    // 30 becomes 14, 31 becomes 15, and 7 stays 7.
    auto scheme = options.mono ? MonochromeColourScheme : DefaultColourScheme;
    if (options.no_blink)
        for (ColourPairEntry& pair : scheme) pair.fg &= 15;
    return scheme;
}

}  // namespace

namespace {

// What the set-up does to PURSFILE, decided by the questions before anything is written.
struct DataFilePlan {
    enum class Action { Keep, WriteFresh, MarkSetUp } action = Action::Keep;
    int disk_setup = 0;          // for WriteFresh: where the new budget's backup copy goes
    int status = 0;              // the exit status once done
    const char* said = nullptr;  // what is said once the rest is written
};

// Reads PURSFILE and asks what is to be done with it. False when the set-up is to end with
// nothing written: the user left, or (in status) the file cannot be used without a question
// that --defaults does not ask.
bool PlanDataFile(const SetupOptions& options, Questions& questions, DataFilePlan& plan,
                  std::ostream& err) {
    using Action = DataFilePlan::Action;
    auto fresh = [&] {
        plan.action = Action::WriteFresh;
        plan.disk_setup = options.backup != 0 ? options.backup : options.defaults ? 4 : 0;
        if (plan.disk_setup == 0) plan.disk_setup = questions.BackupPlace();
        return plan.disk_setup != 0;
    };
    struct stat st {};
    if (stat(DataFileName, &st) != 0) return fresh();

    std::string damage;
    try {
        ResetBudgetModel();
        LoadDataFile();
    } catch (const FatalError& error) {
        damage = error.what();
    }
    if (!damage.empty()) {
        err << "pursconf: PURSFILE exists but cannot be read (" << damage << ").\n";
        if (options.defaults) {
            err << "pursconf: left as it is; run pursconf without --defaults to replace it\n";
            plan.status = 1;
            return false;
        }
        if (questions.YesNo({"Replace it with a new, empty budget?"})) return fresh();
        plan.status = 1;
        plan.said = "PURSFILE left as it is; pursprep cannot use it until it is replaced.\n";
        return !questions.left();
    }
    if (SetupDone != 1) {
        // After Zero all values: the budget is kept, only the set-up flag comes back.
        SetupDone = 1;
        plan.action = Action::MarkSetUp;
        plan.said = "PURSFILE is marked as set up again; its contents are kept.\n";
        return true;
    }
    if (options.defaults) {
        plan.said = "PURSFILE is already set up; left as it is.\n";
        return true;
    }
    if (questions.YesNo({"PURSFILE already holds a budget. A new, empty one in its place loses",
                         "everything in it. Replace it?"}))
        return fresh();
    plan.said = "PURSFILE left as it is.\n";
    return !questions.left();
}

// Writes what the plan and the options say. The signals that end a program from the terminal
// wait until it is done, so the directory is left either as it was or fully set up (each
// file is replaced whole in any case).
int CarryOut(const SetupOptions& options, const DataFilePlan& plan, std::ostream& out,
             std::ostream& err) {
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP}) sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &before);
    int status = [&] {
        try {
            WriteColourScheme(ChosenScheme(options));
        } catch (const FatalError& error) {
            err << "pursconf: cannot write CLRVALUE: " << error.what() << '\n';
            return 1;
        }
        out << "Wrote the " << (options.mono ? "monochrome" : "colour")
            << (options.no_blink ? " scheme without blinking" : " scheme") << " to CLRVALUE.\n";
        using Action = DataFilePlan::Action;
        if (plan.action == Action::Keep) return plan.status;
        const int disk_setup = plan.action == Action::MarkSetUp ? DiskSetup : plan.disk_setup;
        if (!MakeDrive(disk_setup, out, err)) return 1;
        if (plan.action == Action::WriteFresh) PrepareFreshBudget(disk_setup);
        if (!WriteDataFile(err)) return 1;
        if (plan.action == Action::WriteFresh) out << "Wrote a new, empty budget to PURSFILE.\n";
        return plan.status;
    }();
    if (status == plan.status && plan.said != nullptr) out << plan.said;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return status;
}

int SetUpDirectory(const SetupOptions& options, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    Questions questions(in, out);
    DataFilePlan plan;
    if (!PlanDataFile(options, questions, plan, err)) {
        if (questions.left()) {
            out << "Left with nothing written; the directory is as it was.\n";
            return 1;
        }
        return plan.status;
    }
    return CarryOut(options, plan, out, err);
}

}  // namespace

int RunSetup(const SetupOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
    // Both answers come before the lock is taken, so they leave no lock file in the directory.
    // Help wins when both are asked for.
    if (options.help) {
        out << SetupUsage();
        return 0;
    }
    if (options.version) {
        out << VersionText("pursconf");
        return 0;
    }
    // The set-up rewrites PURSFILE, so it must not run under a pursprep or pursly that has it
    // loaded; the lock is held until the set-up is done.
    bool held_before = HoldsDataDirectoryLock();
    std::string refusal;
    if (!LockDataDirectory(refusal)) {
        err << "pursconf: " << refusal << '\n';
        return DirectoryInUseExitStatus;
    }
    int status = SetUpDirectory(options, in, out, err);
    // Only a lock taken by this call is released; one the process already held stays in force for
    // the code that took it.
    if (!held_before) UnlockDataDirectory();
    return status;
}

}  // namespace purs
