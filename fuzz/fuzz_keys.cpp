// libFuzzer target: the whole program from start-up, driven by the fuzzer's bytes as keys
// (see key_stream.h for the byte-to-key mapping), with the invariants of session.h
// checked at every key. A broken invariant aborts, so libFuzzer keeps the input.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/key_stream.h"
#include "fuzz/session.h"

namespace {

std::filesystem::path data_dir;

void RemoveDataDir() {
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(data_dir, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory when there is a memory file system: saves force their files to the disk,
    // and the fuzzer saves thousands of times a second.
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "purs-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    data_dir = pattern;
    // The program reads and writes its files in the current directory.
    std::filesystem::current_path(data_dir);
    std::atexit(RemoveDataDir);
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
