#include "base/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/version.h"
#include "testing/test_support.h"

namespace purs {
namespace {

struct Answer {
    std::optional<int> status;
    std::string out;
    std::string err;
};

Answer Ask(std::vector<std::string> arguments, const ProgramOption* own = nullptr) {
    arguments.insert(arguments.begin(), "pursprep");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto written = testing_support::WithStreams([&](std::FILE* out, std::FILE* err) {
        return AnswerCommandLine(static_cast<int>(arguments.size()), argv.data(), "pursprep",
                                 "Usage: pursprep\n", out, err, own);
    });
    return {written.result, written.out, written.err};
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
    struct Case {
        std::vector<std::string> arguments;
        std::string first_line;
    };
    const Case cases[] = {
        {{"--help"}, "Usage: pursprep"},
        {{"-h"}, "Usage: pursprep"},
        {{"--version"}, "pursprep " PURS_VERSION},
        {{"--vers"}, "pursprep " PURS_VERSION},      // getopt's unique abbreviation
        {{"--help", "--bogus"}, "Usage: pursprep"},  // answered before the rest is read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        Answer a = Ask(c.arguments);
        EXPECT_EQ(a.status, 0);
        EXPECT_EQ(a.out.substr(0, a.out.find('\n')), c.first_line);
        EXPECT_EQ(a.err, "");
    }
}

TEST(CommandLine, AnythingElseIsOneLineOfErrorWithStatusTwo) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--bogus"}, "pursprep: unknown option \"--bogus\" (try pursprep --help)\n"},
        {{"-xy"}, "pursprep: unknown option \"-xy\" (try pursprep --help)\n"},
        {{"-H"}, "pursprep: unknown option \"-H\" (try pursprep --help)\n"},
        {{"--help=yes"}, "pursprep: unknown option \"--help=yes\" (try pursprep --help)\n"},
        {{"PURSFILE"}, "pursprep: takes no arguments, not \"PURSFILE\" (try pursprep --help)\n"},
        {{"--", "--help"}, "pursprep: takes no arguments, not \"--help\" (try pursprep --help)\n"},
        {{std::string(200, 'x')},
         "pursprep: takes no arguments, not \"xxxxxxxxxxxxx...\" (try pursprep --help)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        Answer a = Ask(c.arguments);
        EXPECT_EQ(a.status, UsageExitStatus);
        EXPECT_EQ(a.err, c.error);
        EXPECT_EQ(a.out, "");
    }
}

// A refusal is one line within 80 columns whatever was typed: the argument is cut and its
// control characters (an escape sequence, say) never reach the terminal.
TEST(CommandLine, AnArgumentIsQuotedShortAndPrintable) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "\"\""},
        {"sixteen-letters!", "\"sixteen-letters!\""},
        {"seventeen-letters", "\"seventeen-let...\""},
        {"a\x1b[2Jb\tc\x7f", "\"a?[2Jb?c?\""},
        // A cut that would fall inside a two-byte character goes back to its start.
        {"123456789012\xc3\xa9zzzz", "\"123456789012...\""},
        {"12345678901\xc3\xa9zzzzz", "\"12345678901\xc3\xa9...\""},
    };
    for (const auto& [argument, quoted] : cases) {
        SCOPED_TRACE(argument);
        EXPECT_EQ(QuotedArgument(argument), quoted);
    }
}

TEST(CommandLine, NoArgumentsOrAnEndMarkerRunTheProgram) {
    // The empty list ends with optind and argc both 1, "--" with both 2, so no argument is left
    // over.
    for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"--"}}) {
        Answer a = Ask(arguments);
        EXPECT_FALSE(a.status.has_value());
        EXPECT_EQ(a.out + a.err, "");
    }
}

TEST(CommandLine, AProgramsOwnOptionIsAnsweredByItsFunctionOnceTheLineIsRead) {
    static int answered = 0;
    static constexpr ProgramOption kCheck{"check", [](std::FILE* out, std::FILE*) {
                                              ++answered;
                                              std::fputs("checked\n", out);
                                              return 7;
                                          }};
    struct Case {
        std::vector<std::string> arguments;
        std::optional<int> status;
        std::string out;
        int answers;
    };
    const Case cases[] = {
        {{"--check"}, 7, "checked\n", 1},
        {{"--che"}, 7, "checked\n", 1},                      // getopt's unique abbreviation
        {{"--check", "--help"}, 0, "Usage: pursprep\n", 0},  // help before anything is done
        {{"--check", "PURSFILE"}, UsageExitStatus, "", 0},
        {{"--check=yes"}, UsageExitStatus, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        answered = 0;
        const Answer a = Ask(c.arguments, &kCheck);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.out, c.out);
        EXPECT_EQ(answered, c.answers);
    }
    // A program without an option of its own does not know it.
    EXPECT_EQ(Ask({"--check"}).err, "pursprep: unknown option \"--check\" (try pursprep --help)\n");
}

}  // namespace
}  // namespace purs
