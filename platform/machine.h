// The machine outside the process, seen the way the program has always seen it: the PC's
// low memory (equipment byte, keyboard shift byte, interrupt vectors), the printer port
// and starting another program. A Linux implementation gives these bytes their meaning on
// a terminal; a test double simply keeps them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "term/screen.h"

namespace purs {

inline constexpr std::uint32_t EquipmentHighByte = 0x0411;  // bits 6..7: printer count
inline constexpr std::uint32_t KeyboardShiftByte = 0x0417;  // bit 5 (20h): Num Lock
inline constexpr std::uint32_t CtrlBreakVector = 0x006C;    // interrupt 1Bh, 4 bytes
inline constexpr std::uint32_t TimerTickVector = 0x0070;    // interrupt 1Ch, 4 bytes

using Vector = std::array<std::uint8_t, 4>;

class Machine {
  public:
    virtual ~Machine() = default;
    virtual std::uint8_t ReadByte(std::uint32_t address) = 0;
    virtual void WriteByte(std::uint32_t address, std::uint8_t value) = 0;
    virtual Vector ReadVector(std::uint32_t address) = 0;
    // Replaces the four bytes as one unit: nothing ever sees a half-written vector.
    virtual void WriteVector(std::uint32_t address, const Vector& bytes) = 0;
    // The first parallel printer: bytes sent to it, gathered and printed at each form feed.
    virtual void SendToPrinter(std::string_view bytes) = 0;
    // What the print-screen key did: the screen's 25 rows sent to the printer as text.
    virtual void PrintScreen(const Screen& screen) = 0;
    // Ends this program and starts the named sibling in its place. Stops with
    // FatalError("File not found") when there is none. Returns only in test doubles.
    virtual void StartProgram(const std::string& name) = 0;
    // Called once as the program ends: submits a pending printer page.
    virtual void Shutdown() = 0;
};

void InstallMachine(Machine* machine);
Machine& CurrentMachine();

}  // namespace purs
