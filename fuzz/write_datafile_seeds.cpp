// Writes the seed corpus of the data-file fuzzer into the directory given: the fixture
// files, and the damaged forms a real file meets (cut short, LF line ends, no last line
// end, NUL bytes, an unbalanced quote, huge numbers, an overlong line).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "testing/harness/fixture.h"

namespace {

void Write(const std::filesystem::path& dir, const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string WithLf(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    using namespace purs::harness;
    std::string blank = OwnDataFileText(BlankSlotsModel());
    std::string filled = OwnDataFileText(FilledModel());
    std::string full = OwnDataFileText(FullModel());
    Write(dir, "blank", blank);
    Write(dir, "filled", filled);
    Write(dir, "full", full);
    Write(dir, "filled-lf", WithLf(filled));
    Write(dir, "filled-cut-half", filled.substr(0, filled.size() / 2));
    Write(dir, "filled-no-last-line-end", filled.substr(0, filled.size() - 2));
    Write(dir, "filled-flags-missing",
          filled.substr(0, filled.rfind("\r\n", filled.size() - 3) + 2));
    Write(dir, "filled-nul", Replace(filled, "MORTG", std::string("MO\0TG", 5)));
    Write(dir, "filled-open-quote", Replace(filled, "\"CAR\"", "\"CAR"));
    Write(dir, "filled-comma-in-text", Replace(filled, "\"CAR\"", "\"C,AR\""));
    Write(dir, "filled-huge-number", Replace(filled, "80000", "1e39"));
    Write(dir, "filled-long-digits", Replace(filled, "80000", std::string(5000, '9')));
    Write(dir, "filled-not-a-number", Replace(filled, "80000", "abc"));
    Write(dir, "filled-long-line",
          Replace(filled, "\"ELEC\"", "\"" + std::string(20000, 'x') + "\""));
    Write(dir, "empty", "");
    return 0;
}
