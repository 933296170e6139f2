// pursly --check: whether PURSFILE and the register agree, in one line, with no terminal, for a
// household's backup script. It is the start-up comparison without its screens and without its
// records: nothing is written and no lock taken, so it may run beside a program at work in the
// directory. A check made meanwhile can find the register one entry ahead of the file, as a
// save follows its entry; a second check after the action shows them agreeing again.
#include <cstdio>
#include <string>

#include "base/program_exit.h"
#include "base/safe_write.h"
#include "pursly/core/envelopes.h"
#include "pursly/core/register.h"
#include "pursly/pursly.h"
#include "store/data_file.h"

namespace purs {

namespace {

// "pursly: PURSFILE: File not found"; a message that names the file already stands alone.
int CannotCheck(std::FILE* err, const std::string& file, const std::string& problem) {
    const std::string line =
        "pursly: " + (problem.rfind(file, 0) == 0 ? "" : file + ": ") + problem + "\n";
    std::fputs(line.c_str(), err);
    return FatalExitStatus;
}

std::string Count(size_t n, const char* one, const char* more) {
    return std::to_string(n) + " " + (n == 1 ? one : more);
}

}  // namespace

int CheckFilesAgree(std::FILE* out, std::FILE* err) {
    const std::string journal = pursly::RegisterFileName;
    try {
        LoadDataFile();
    } catch (const FatalError& error) {
        return CannotCheck(err, DataFileName, error.what());
    }
    if (!pursly::HasBudget())
        return CannotCheck(err, DataFileName, "holds no budget yet; pursprep creates it");
    pursly::RegisterRead read;
    try {
        read = pursly::ReadRegister(journal);
    } catch (const FatalError& error) {
        return CannotCheck(err, journal, error.what());
    }
    switch (read.state) {
        case pursly::RegisterState::Missing:
            return CannotCheck(err, journal, "File not found");
        case pursly::RegisterState::Unreadable:
            return CannotCheck(err, journal,
                               "cannot be read from line " + std::to_string(read.problem_line) +
                                   " on: it has been changed by hand (hledger check shows where)");
        case pursly::RegisterState::DamagedTail:
            return CannotCheck(err, journal,
                               "its last entry, from line " + std::to_string(read.problem_line) +
                                   ", is cut short; pursly sets it aside at its next start");
        case pursly::RegisterState::Sound:
            break;
    }
    if (read.entries.empty())
        return CannotCheck(err, journal, "holds no entries yet; pursly opens it at its next start");
    if (const auto fault = pursly::CheckAssertions(read))
        return CannotCheck(err, journal,
                           "entry No. " + std::to_string(fault->entry) + ", line " +
                               std::to_string(fault->line) + ", does not add up: " + fault->text);
    // A register in the old accounts is compared as pursly's next start converts it.
    if (pursly::HasOldAccounts(read))
        read = pursly::ParseRegister(
            pursly::ConvertedRegisterText(pursly::ReadRegisterText(journal), read));

    const auto day = pursly::BudgetDayFromText(ClockDateText(), 0);
    const pursly::Comparison comparison =
        pursly::CompareWithModel(read, day ? *day : pursly::BudgetDay{});
    std::string line = std::string(DataFileName) + " and " + journal;
    if (!comparison.entry) {
        line += " agree: " + Count(read.entries.size(), "entry", "entries") + ", the last of " +
                read.entries.back().date + ".";
    } else if (comparison.figures.empty()) {
        line += " differ: pursly records an adjustment at its next start.";
    } else {
        line += " differ in " + Count(comparison.figures.size(), "figure", "figures") +
                ", the first: " + comparison.figures.front();
    }
    std::fputs((line + "\n").c_str(), out);
    return comparison.entry ? 1 : 0;
}

}  // namespace purs
