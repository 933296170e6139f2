// libFuzzer target: pursly, the everyday program, from start-up, driven by the fuzzer's bytes
// as keys (the byte-to-key mapping of key_stream.h, the same fixtures as fuzz_keys), and
// pursprep in turn whenever a hand-over starts it. Beside the invariants of session.h, at
// every save pursly makes its register must read back whole, only ever grow, divide checking
// among the envelopes and the unassigned money to the cent, and agree with the saved PURSFILE
// (pursly_checks.h). A broken invariant aborts, so libFuzzer keeps the input.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "fuzz/fixture.h"
#include "fuzz/key_stream.h"
#include "fuzz/session.h"

namespace {

std::filesystem::path data_dir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    data_dir = purs::harness::MakeFuzzDataDir("purs-fuzz-pursly");
    purs::harness::SetTraceScreens(std::getenv("PURS_FUZZ_TRACE") != nullptr);
    purs::harness::SetPrintSummary(std::getenv("PURS_FUZZ_SUMMARY") != nullptr ||
                                   std::getenv("PURS_FUZZ_TRACE") != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Long inputs only repeat what short ones do, slower.
    if (size > 8192) return -1;
    purs::harness::Session session = purs::harness::SessionFromBytes(data, size);
    session.start_in_pursly = true;
    purs::harness::RunSession(session, data_dir);
    return 0;
}
