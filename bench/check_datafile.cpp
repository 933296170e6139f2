// Checks saved data files the way the fuzzers do: 1235 CRLF lines, no unbalanced quotes,
// read back by the program's own reader, no text holding a double quote.
// Usage: check_datafile FILE...   Prints "ok FILE" or "bad FILE: why"; exit 1 if any is bad.
#include <cstdio>
#include <string>

#include "testing/harness/fixture.h"

int main(int argc, char** argv) {
    int bad = 0;
    for (int k = 1; k < argc; ++k) {
        std::string fault = purs::harness::CheckDataFileText(purs::harness::ReadWholeFile(argv[k]));
        if (fault.empty()) {
            std::printf("ok %s\n", argv[k]);
        } else {
            std::printf("bad %s: %s\n", argv[k], fault.c_str());
            ++bad;
        }
    }
    return bad == 0 ? 0 : 1;
}
