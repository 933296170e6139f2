// For pursly's core tests: a register kept in memory as its journal text, each entry written
// and read back as the program writes and reads the file, beside the model the operations
// change.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pursly/core/register.h"

namespace purs::pursly::testing_book {

struct Book {
    std::string text;
    int next = 1;

    // The entry as the journal has it, numbered next.
    void Add(Entry entry) {
        entry.number = next++;
        text += FormatEntry(entry);
    }
    // The start-up comparison's opening (or adjustment) entry, with its figures applied.
    void Open(const BudgetDay& day) {
        const Comparison comparison = CompareWithModel(Read(), day);
        ApplyComparison(comparison);
        if (comparison.entry) Add(*comparison.entry);
    }
    RegisterRead Read() const { return ParseRegister(text); }
    std::vector<Entry> Entries() const { return Read().entries; }
    // The register's own assertions hold, and its last balances are the model's.
    void ExpectSound(bool as_the_model = true) const {
        const RegisterRead read = Read();
        ASSERT_EQ(read.state, RegisterState::Sound);
        const auto fault = CheckAssertions(read);
        EXPECT_FALSE(fault.has_value()) << (fault ? fault->text : "");
        if (as_the_model) {
            EXPECT_TRUE(LastBalances(read.entries) == ModelBalances());
        }
    }
};

}  // namespace purs::pursly::testing_book
