#include "platform/linux_machine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "base/program_exit.h"
#include "platform/printer_port.h"
#include "store/dir_lock.h"
#include "term/display.h"

namespace purs {

namespace {

constexpr std::uint8_t NumLockBit = 0x20;
constexpr int MostPrinters = 3;  // the equipment byte has two bits for the count

// What the vectors read as: the addresses of the PC's own do-nothing handlers. Only
// their identity matters: start-up copies one over the other and puts the first back.
constexpr Vector OriginalCtrlBreak = {0x53, 0xFF, 0x00, 0xF0};
constexpr Vector OriginalTimerTick = {0xA5, 0xFE, 0x00, 0xF0};

// The low-memory bytes have no counterpart on Linux, so they are given their meaning here:
// - the equipment byte reports the print server's destinations as the printer count,
//   asked for the first time the byte is read (start-up reads it once);
// - the Num Lock bit of the shift byte switches the display's cursor-key translation;
// - the vectors are kept as bytes. The terminal is in raw mode, so neither Ctrl-C nor a
//   break ever interrupts the program, diverted or not; Ctrl-Break arrives as a key.
// Every other address reads back what was last written there (0 when never written).
class LinuxMachine : public Machine {
  public:
    LinuxMachine(std::unique_ptr<PrintServer> server, void (*release_for_hand_over)())
        : server_(std::move(server)),
          port_(*server_),
          release_for_hand_over_(release_for_hand_over) {
        vectors_[CtrlBreakVector] = OriginalCtrlBreak;
        vectors_[TimerTickVector] = OriginalTimerTick;
    }

    std::uint8_t ReadByte(std::uint32_t address) override {
        if (address == EquipmentHighByte) return static_cast<std::uint8_t>(PrinterCount() << 6);
        auto it = memory_.find(address);
        return it == memory_.end() ? 0 : it->second;
    }

    void WriteByte(std::uint32_t address, std::uint8_t value) override {
        if (address == EquipmentHighByte) return;  // the equipment list is fixed
        memory_[address] = value;
        if (address == KeyboardShiftByte && HasDisplay())
            CurrentDisplay().SetNumLock((value & NumLockBit) != 0);
    }

    Vector ReadVector(std::uint32_t address) override {
        auto it = vectors_.find(address);
        if (it != vectors_.end()) return it->second;
        return {ReadByte(address), ReadByte(address + 1), ReadByte(address + 2),
                ReadByte(address + 3)};
    }

    void WriteVector(std::uint32_t address, const Vector& bytes) override {
        vectors_[address] = bytes;
    }

    void SendToPrinter(std::string_view bytes) override { port_.Send(bytes); }

    void PrintScreen(const Screen& screen) override { port_.SendScreen(screen); }

    void StartProgram(const std::string& name) override {
        std::string path = FindSiblingProgram(name);
        if (path.empty()) throw FatalError("File not found");
        // A page waiting for its form feed would be lost with this process.
        port_.Flush();
        if (release_for_hand_over_ != nullptr) {
            release_for_hand_over_();
        } else if (HasDisplay()) {
            CurrentDisplay().Release();
        }
        std::fflush(nullptr);
        std::string program = std::filesystem::path(path).filename().string();
        char* const arguments[] = {program.data(), nullptr};
        // The data directory stays locked through the exec: the new program adopts the lock.
        KeepLockAcrossExec();
        execv(path.c_str(), arguments);
        throw FatalError("File not found");
    }

    void Shutdown() override { port_.Flush(); }

  private:
    int PrinterCount() {
        if (printer_count_ < 0)
            printer_count_ = std::clamp(server_->DestinationCount(), 0, MostPrinters);
        return printer_count_;
    }

    std::unique_ptr<PrintServer> server_;
    PrinterPort port_;
    int printer_count_ = -1;           // not asked yet
    void (*release_for_hand_over_)();  // null: the display's own Release()
    std::map<std::uint32_t, std::uint8_t> memory_;
    std::map<std::uint32_t, Vector> vectors_;
};

bool IsPlainProgramName(const std::string& name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

bool IsExecutableFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindSiblingProgram(const std::string& name) {
    if (!IsPlainProgramName(name)) return {};
    std::string file = name;
    std::transform(file.begin(), file.end(), file.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path beside = self.parent_path() / file;
        if (IsExecutableFile(beside)) return beside.string();
    }
    // Never from the current directory, which is the data directory: one copied from a stick
    // or a download could carry a program of that name. So PATH's entries that are not
    // absolute ("", ".", "bin") are passed over, since each names the current directory or
    // one below it. Without PATH, the system's default path, as the shell would search.
    std::string search;
    if (const char* path = std::getenv("PATH")) {
        search = path;
    } else {
        search.resize(confstr(_CS_PATH, nullptr, 0));
        if (!search.empty()) confstr(_CS_PATH, search.data(), search.size());
        search.resize(std::strlen(search.c_str()));
    }
    for (size_t start = 0; start <= search.size();) {
        size_t end = std::min(search.find(':', start), search.size());
        std::string entry = search.substr(start, end - start);
        start = end + 1;
        if (entry.empty() || entry[0] != '/') continue;
        std::filesystem::path candidate = std::filesystem::path(entry) / file;
        if (IsExecutableFile(candidate)) return candidate.string();
    }
    return {};
}

std::unique_ptr<Machine> MakeLinuxMachine(std::unique_ptr<PrintServer> server) {
    return std::make_unique<LinuxMachine>(std::move(server), nullptr);
}

std::unique_ptr<Machine> MakeLinuxMachine(void (*release_for_hand_over)()) {
    return std::make_unique<LinuxMachine>(MakeCupsPrintServer(), release_for_hand_over);
}

}  // namespace purs
