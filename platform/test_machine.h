// The machine as a test double: it keeps the PC's low-memory bytes as plain bytes so the
// start-up and leaving rules can be checked byte for byte, and records what was printed
// and which program was started.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace purs {

class TestMachine : public Machine {
  public:
    TestMachine();
    std::uint8_t ReadByte(std::uint32_t address) override;
    void WriteByte(std::uint32_t address, std::uint8_t value) override;
    Vector ReadVector(std::uint32_t address) override;
    void WriteVector(std::uint32_t address, const Vector& bytes) override;
    void SendToPrinter(std::string_view bytes) override;
    void PrintScreen(const Screen& screen) override;
    // Records the name and ends the program as the real hand-over would (ProgramEnd 0).
    void StartProgram(const std::string& name) override;
    void Shutdown() override { shut_down = true; }
    // Fits 0..3 printers into bits 6..7 of the equipment byte, keeping its other bits.
    void SetPrinterCount(int count);

    std::map<std::uint32_t, std::uint8_t> memory;  // unset bytes read as 0
    int vector_writes = 0;                         // WriteVector calls, each one unit
    std::string printer_output;                    // everything sent to the printer port
    std::vector<std::string> printed_pages;        // the screens printed, rows joined by '\n'
    std::string started_program;
    bool program_missing = false;  // StartProgram then stops with "File not found"
    bool shut_down = false;
};

}  // namespace purs
