// libFuzzer target: pursly from start-up, driven by the fuzzer's bytes as keys in the same
// way as the pursprep sessions (key_stream.h, the same fixtures), and pursprep in turn
// whenever a hand-over starts it. Beside the invariants of session.h, at every save pursly
// makes its register must read back whole, only ever grow, divide checking among the
// envelopes and the unassigned money to the cent, and agree with the saved PURSFILE
// (pursly_checks.h). The small budget's data directory holds a bank statement, as OFX and as
// CSV (testing/harness/fixture.h), for the import. A broken invariant aborts, so libFuzzer
// keeps the input.
// Seeds: fuzz/corpus/pursly-keys (write_key_seeds).
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "pursly/pursly.h"
#include "testing/harness/fixture.h"
#include "testing/harness/key_stream.h"
#include "testing/harness/session.h"

namespace {

std::filesystem::path data_dir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    data_dir = purs::harness::MakeFuzzDataDir("purs-fuzz-pursly");
    purs::harness::SetTraceScreens(std::getenv("PURS_FUZZ_TRACE") != nullptr);
    purs::harness::SetPrintSummary(std::getenv("PURS_FUZZ_SUMMARY") != nullptr ||
                                   std::getenv("PURS_FUZZ_TRACE") != nullptr);
    // The date question's Enter stands for a fixed day, so a kept input replays alike.
    purs::PurslyClock = [] { return static_cast<std::time_t>(1797768000); };  // 2026-12-20
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Long inputs only repeat what short ones do, slower.
    if (size > 8192) return -1;
    purs::harness::RunSession(purs::harness::SessionFromBytes(data, size), data_dir,
                              purs::harness::Program::Pursly);
    return 0;
}
