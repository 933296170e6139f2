#include "tools/setup_program.h"

#include <getopt.h>
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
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
    "Prepares the current directory for pursprep: writes the colour scheme CLRVALUE and,",
    "when there is none, a new, empty budget in PURSFILE. An existing PURSFILE is replaced",
    "only when you answer yes; one that pursprep refuses because set-up is not done (after",
    "Zero all values) is marked as set up again and keeps its contents.",
    "",
    "  --defaults   ask nothing: the backup copy goes to PURSFILE.BAK, an existing PURSFILE",
    "               is left alone",
    "  --mono       a colour scheme for monochrome screens",
    "  --no-blink   the emphasised figures steady instead of flashing",
    "  --backup N   where the backup copy of a new PURSFILE goes (1 to 5, see below)",
    "  --help       this text",
    "  --version    the version",
    "",
};

const char* const kBackupChoices[] = {
    "Where should pursprep keep the backup copy of your budget, made at every save?",
    "  1  On a floppy disk in drive A:, when pursprep itself runs from a floppy in drive A:",
    "     (at every save you swap in the backup disk, then the program disk again).",
    "  2  On a floppy disk in drive B:.",
    "  3  Nowhere: no backup copy.",
    "  4  In PURSFILE.BAK, next to PURSFILE in this directory (the usual choice).",
    "  5  On a floppy disk in drive A:, when pursprep runs from a hard disk.",
    "Drives A: and B: are the directories DRIVEA and DRIVEB of this directory; pursconf",
    "makes the one you choose, and you may replace it by a link to a USB stick's mount point.",
};

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\t'))
        text.pop_back();
    size_t start = text.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start);
}

bool IsYes(std::string answer) {
    answer = Trimmed(answer);
    for (char& c : answer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return answer == "y" || answer == "yes";
}

// A line from in; false at the end of the input.
bool ReadAnswer(std::istream& in, std::string& answer) {
    if (!std::getline(in, answer)) return false;
    answer = Trimmed(answer);
    return true;
}

// 1..5, or 0 when the input ended without a usable answer.
int AskBackupPlace(std::istream& in, std::ostream& out) {
    for (const char* line : kBackupChoices) out << line << '\n';
    for (;;) {
        out << "Your choice (1-5, Enter for 4): " << std::flush;
        std::string answer;
        if (!ReadAnswer(in, answer)) return 0;
        if (answer.empty()) return 4;
        if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '5') return answer[0] - '0';
        out << "Please answer with one of the digits 1 to 5.\n";
    }
}

bool AskYesNo(std::istream& in, std::ostream& out, const std::string& question) {
    out << question << " (yes/no): " << std::flush;
    std::string answer;
    return ReadAnswer(in, answer) && IsYes(answer);
}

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
    if (stat(drive, &st) == 0 && S_ISDIR(st.st_mode)) return true;
    if (mkdir(drive, 0777) != 0) {
        err << "pursconf: cannot make the backup drive directory " << drive << ": "
            << std::strerror(errno) << '\n';
        return false;
    }
    out << "Made the directory " << drive << " for the backup copy.\n";
    return true;
}

bool WriteDataFile(std::ostream& err) {
    try {
        WriteFileSafely(DataFileName, FormatDataFile(Model));
        return true;
    } catch (const FatalError& error) {
        err << "pursconf: cannot write PURSFILE: " << error.what() << '\n';
        return false;
    }
}

int WriteFreshBudget(const SetupOptions& options, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    int disk_setup = options.backup != 0 ? options.backup : options.defaults ? 4 : 0;
    if (disk_setup == 0) disk_setup = AskBackupPlace(in, out);
    if (disk_setup == 0) {
        err << "pursconf: no answer given; PURSFILE not written\n";
        return 1;
    }
    if (!MakeDrive(disk_setup, out, err)) return 1;
    PrepareFreshBudget(disk_setup);
    if (!WriteDataFile(err)) return 1;
    out << "Wrote a new, empty budget to PURSFILE.\n";
    return 0;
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
                    error = "--backup needs a value from 1 to 5, not \"" + value + "\"";
                    return false;
                }
                options.backup = value[0] - '0';
                break;
            }
            case ':':
                error = "--backup needs a value from 1 to 5";
                return false;
            default:
                error = "unknown option \"" + texts[static_cast<size_t>(at)] + "\"";
                return false;
        }
    }
    if (optind < argc) {
        error = "takes no arguments, not \"" + texts[static_cast<size_t>(optind)] +
                "\"; it works on the current directory";
        return false;
    }
    return true;
}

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
    auto scheme = options.mono ? MonochromeColourScheme : DefaultColourScheme;
    if (options.no_blink)
        for (ColourPairEntry& pair : scheme) pair.fg &= 15;
    return scheme;
}

}  // namespace

namespace {

int SetUpDirectory(const SetupOptions& options, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    try {
        WriteColourScheme(ChosenScheme(options));
    } catch (const FatalError& error) {
        err << "pursconf: cannot write CLRVALUE: " << error.what() << '\n';
        return 1;
    }
    out << "Wrote the " << (options.mono ? "monochrome" : "colour")
        << (options.no_blink ? " scheme without blinking" : " scheme") << " to CLRVALUE.\n";

    struct stat st {};
    if (stat(DataFileName, &st) != 0) return WriteFreshBudget(options, in, out, err);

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
            return 1;
        }
        if (!AskYesNo(in, out, "Replace it with a new, empty budget?")) {
            out << "PURSFILE left as it is; pursprep cannot use it until it is replaced.\n";
            return 1;
        }
        return WriteFreshBudget(options, in, out, err);
    }
    if (SetupDone != 1) {
        // After Zero all values: the budget is kept, only the set-up flag comes back.
        SetupDone = 1;
        if (!MakeDrive(DiskSetup, out, err) || !WriteDataFile(err)) return 1;
        out << "PURSFILE is marked as set up again; its contents are kept.\n";
        return 0;
    }
    if (options.defaults) {
        out << "PURSFILE is already set up; left as it is.\n";
        return 0;
    }
    if (!AskYesNo(in, out,
                  "PURSFILE already holds a budget. Replace it with a new, empty one? "
                  "Everything in it will be lost.")) {
        out << "PURSFILE left as it is.\n";
        return 0;
    }
    return WriteFreshBudget(options, in, out, err);
}

}  // namespace

int RunSetup(const SetupOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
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
        err << RefusalText("pursconf", refusal);
        return DirectoryInUseExitStatus;
    }
    int status = SetUpDirectory(options, in, out, err);
    if (!held_before) UnlockDataDirectory();
    return status;
}

}  // namespace purs
