#include "base/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/version.h"

namespace purs {
namespace {

struct Answer {
    std::optional<int> status;
    std::string out;
    std::string err;
};

Answer Ask(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "pursprep");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    char* out_text = nullptr;
    char* err_text = nullptr;
    size_t out_size = 0;
    size_t err_size = 0;
    std::FILE* out = open_memstream(&out_text, &out_size);
    std::FILE* err = open_memstream(&err_text, &err_size);
    Answer answer;
    answer.status = AnswerCommandLine(static_cast<int>(arguments.size()), argv.data(), "pursprep",
                                      "Usage: pursprep\n", out, err);
    std::fclose(out);
    std::fclose(err);
    answer.out.assign(out_text, out_size);
    answer.err.assign(err_text, err_size);
    std::free(out_text);
    std::free(err_text);
    return answer;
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
    for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"--"}}) {
        Answer a = Ask(arguments);
        EXPECT_FALSE(a.status.has_value());
        EXPECT_EQ(a.out + a.err, "");
    }
}

}  // namespace
}  // namespace purs
