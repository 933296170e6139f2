// Shared by the test programs: a clean program state on the scripted display and the
// test machine, colour pairs told apart by number, and a throw-away data directory.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console/save_prompts.h"
#include "platform/test_machine.h"
#include "store/budget_model.h"
#include "term/scripted_display.h"

namespace purs::testing_support {

// Everything back to its start-up state, the default colour scheme in ColourPair, the
// scripted keys, the save's prompts on them and the test machine installed.
struct ProgramState {
    ScriptedKeys keys;
    TestMachine machine;
    ProgramState() {
        ResetBudgetModel();
        ResetRunState();
        ResetConsole();
        InstallDisplay(&keys);
        InstallSavePrompts(&ConsoleSavePrompts());
        InstallMachine(&machine);
    }
    ~ProgramState() {
        InstallDisplay(nullptr);
        InstallSavePrompts(nullptr);
        InstallMachine(nullptr);
    }
};

// The pair (1..10) whose colours the cell has, or 0 when none has them.
inline int PairOf(const Cell& cell) {
    for (int n = 1; n <= 10; ++n)
        if (ColourPair[n].fg == cell.fg && ColourPair[n].bg == cell.bg) return n;
    return 0;
}

// The text at a row from a column, of a given length.
inline std::string TextAt(const Screen& screen, int row, int col, int length) {
    return screen.RowText(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(length));
}

// A fresh directory made current for the life of the object, removed afterwards.
class TempDataDir {
  public:
    TempDataDir() : old_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "purs-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~TempDataDir() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path old_;
    std::filesystem::path path_;
};

inline std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFileText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// What a function wrote to the two streams it was given for standard output and standard
// error, kept in memory, and what it returned.
template <typename Result>
struct Written {
    Result result{};
    std::string out;
    std::string err;
};
template <typename Run>
auto WithStreams(Run run) {
    Written<decltype(run(stdout, stderr))> written;
    char* out_text = nullptr;
    char* err_text = nullptr;
    size_t out_size = 0, err_size = 0;
    std::FILE* out = open_memstream(&out_text, &out_size);
    std::FILE* err = open_memstream(&err_text, &err_size);
    written.result = run(out, err);
    std::fclose(out);
    std::fclose(err);
    written.out.assign(out_text, out_size);
    written.err.assign(err_text, err_size);
    std::free(out_text);
    std::free(err_text);
    return written;
}

}  // namespace purs::testing_support
