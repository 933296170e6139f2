#include "bank/statement_text.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace purs::bank {
namespace {

using testing_support::TempDataDir;
using testing_support::WriteFileText;

TEST(StatementFiles, TheNewestStatementIsTheOneJustDownloaded) {
    TempDataDir directory;
    EXPECT_EQ(NewestStatementFile("."), "");
    const auto now = std::filesystem::file_time_type::clock::now();
    auto file = [&](const char* name, int minutes_ago) {
        WriteFileText(name, "x");
        std::filesystem::last_write_time(name, now - std::chrono::minutes(minutes_ago));
    };
    file("PURSFILE", 0);  // newer, but no statement
    file("old.ofx", 60);
    file("March.QFX", 30);
    file("notes.txt", 1);
    file(".csv", 1);                               // no name before the extension
    std::filesystem::create_directory("new.csv");  // a directory, however new
    EXPECT_EQ(NewestStatementFile("."), "./March.QFX");
    file("export.csv", 10);
    EXPECT_EQ(NewestStatementFile("."), "./export.csv");
    EXPECT_EQ(NewestStatementFile("./missing"), "");
}

}  // namespace
}  // namespace purs::bank
