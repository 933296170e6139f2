#include "base/command_line.h"

#include <getopt.h>

#include <cstdio>

#include "base/version.h"  // made by the build from the project's version

namespace purs {

std::string VersionLine(std::string_view program) {
    return std::string(program) + " " + PURS_VERSION;
}

std::string VersionText(std::string_view program) {
    return VersionLine(program) +
           "\nOne of the three household budget programs pursconf, pursprep and pursly,"
           "\nwhich share the data file PURSFILE of a data directory.\n";
}

std::string UsageError(std::string_view program, std::string_view problem) {
    std::string name(program);
    return name + ": " + std::string(problem) + " (try " + name + " --help)\n";
}

std::string QuotedArgument(std::string_view argument) {
    // The longest refusal, pursconf's for a bad --backup value, is 59 columns besides the
    // quoted argument; at most 16 characters of it (18 with the quotes) keep it within 80.
    constexpr size_t kShown = 16;
    std::string_view shown = argument;
    bool cut = false;
    if (argument.size() > kShown) {
        size_t end = kShown - 3;
        // Not inside a UTF-8 character: back to the start of the one the cut falls in.
        while (end > 0 && (static_cast<unsigned char>(argument[end]) & 0xC0) == 0x80) --end;
        shown = argument.substr(0, end);
        cut = true;
    }
    std::string text = "\"";
    for (char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        text += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    return text + (cut ? "...\"" : "\"");
}

std::optional<int> AnswerCommandLine(int argc, char** argv, std::string_view program,
                                     std::string_view help, std::FILE* out, std::FILE* err,
                                     const ProgramOption* own) {
    // Plain stdio, no streams: the programs carry the C++ runtime in themselves, and a stream
    // anywhere in them brings its whole locale machinery along (a third of a program's code).
    auto put = [](std::FILE* to, std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), to);
    };
    // Without an option of the program's own, its place ends the table.
    const option options[] = {{"help", no_argument, nullptr, 'h'},
                              {"version", no_argument, nullptr, 'V'},
                              {own ? own->name : nullptr, no_argument, nullptr, 'O'},
                              {nullptr, 0, nullptr, 0}};
    bool own_asked = false;
    opterr = 0;  // the one line below instead of getopt's own
    optind = 0;  // a fresh scan, also when called more than once in a process
    for (;;) {
        const int at = optind == 0 ? 1 : optind;  // the argument being read
        int option = getopt_long(argc, argv, "+h", options, nullptr);
        if (option == -1) break;
        if (option == 'O') {
            own_asked = true;
            continue;
        }
        if (option == 'h') {
            put(out, help);
            return 0;
        }
        if (option == 'V') {
            put(out, VersionText(program));
            return 0;
        }
        put(err, UsageError(program, "unknown option " + QuotedArgument(argv[at])));
        return UsageExitStatus;
    }
    if (optind < argc) {
        put(err, UsageError(program, "takes no arguments, not " + QuotedArgument(argv[optind])));
        return UsageExitStatus;
    }
    if (own_asked) return own->answer(out, err);
    return std::nullopt;
}

}  // namespace purs
