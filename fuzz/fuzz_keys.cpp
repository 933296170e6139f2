// libFuzzer target: the whole program from start-up, driven by the fuzzer's bytes as keys
// (see key_stream.h for the byte-to-key mapping), with the invariants of session.h
// checked at every key. A broken invariant aborts, so libFuzzer keeps the input.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/harness/fixture.h"
#include "testing/harness/key_stream.h"
#include "testing/harness/session.h"

namespace {

std::filesystem::path data_dir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    data_dir = purs::harness::MakeFuzzDataDir("purs-fuzz");
    purs::harness::SetTraceScreens(std::getenv("PURS_FUZZ_TRACE") != nullptr);
    purs::harness::SetPrintSummary(std::getenv("PURS_FUZZ_SUMMARY") != nullptr ||
                                   std::getenv("PURS_FUZZ_TRACE") != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Long inputs only repeat what short ones do, slower.
    if (size > 8192) return -1;
    purs::harness::RunSession(purs::harness::SessionFromBytes(data, size), data_dir);
    return 0;
}
