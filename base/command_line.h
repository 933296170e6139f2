// The command line every program answers alike: --help (-h) and --version on standard output with
// status 0, anything else unknown as a one-line error with status 2. The programs otherwise
// read no options: they work on the current directory.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace purs {

inline constexpr int UsageExitStatus = 2;

// "pursprep 1.6": the first line of every program's --version.
std::string VersionLine(std::string_view program);

// The --version text: the version line and what the program belongs to.
std::string VersionText(std::string_view program);

// An option of one program's own ("--check"): its long name, and what answers it in place of
// the program's run, returning the exit status to end with.
struct ProgramOption {
    const char* name;
    int (*answer)(std::FILE* out, std::FILE* err);
};

// Reads argv with getopt_long. --help (or -h) writes help, --version the version text, to out;
// an unknown option or any argument writes one line to err. The program's own option, when it
// has one, is answered by its function once the whole line has been read. The exit status to
// end with then, or nothing when the program is to run.
std::optional<int> AnswerCommandLine(int argc, char** argv, std::string_view program,
                                     std::string_view help, std::FILE* out, std::FILE* err,
                                     const ProgramOption* own = nullptr);

// The one-line error for a command line the program does not take, with the hint to --help.
std::string UsageError(std::string_view program, std::string_view problem);

// An argument as a refusal quotes it: in double quotes, control characters shown as '?', and
// cut to its first characters and "..." when long, so every refusal stays one line of at most
// 80 columns.
std::string QuotedArgument(std::string_view argument);

}  // namespace purs
