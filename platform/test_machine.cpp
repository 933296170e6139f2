/*
 * Stands in for the machine by keeping low memory in a map and noting each effect in public fields
 * that tests read. Byte and vector calls share that map, so a vector can also be inspected byte by
 * byte. Starting a program leaves by exception, never by returning.
 */
#include "platform/test_machine.h"

#include "base/program_exit.h"

namespace purs {

TestMachine::TestMachine() {
    // A PC with no printer, Num Lock off and distinct vectors for the two interrupts.
    memory[CtrlBreakVector + 0] = 0x53;
    memory[CtrlBreakVector + 1] = 0xFF;
    memory[CtrlBreakVector + 2] = 0x00;
    memory[CtrlBreakVector + 3] = 0xF0;
    memory[TimerTickVector + 0] = 0x53;
    memory[TimerTickVector + 1] = 0x01;
    memory[TimerTickVector + 2] = 0x70;
    memory[TimerTickVector + 3] = 0x00;
}

std::uint8_t TestMachine::ReadByte(std::uint32_t address) {
    // Looks the address up without inserting it, so reading an unset byte leaves the map as it
    // was.
    auto it = memory.find(address);
    return it == memory.end() ? 0 : it->second;
}

void TestMachine::WriteByte(std::uint32_t address, std::uint8_t value) {
    memory[address] = value;
}

Vector TestMachine::ReadVector(std::uint32_t address) {
    return {ReadByte(address), ReadByte(address + 1), ReadByte(address + 2), ReadByte(address + 3)};
}

void TestMachine::WriteVector(std::uint32_t address, const Vector& bytes) {
    // Counts once per call, not once for each of the four bytes.
    ++vector_writes;
    for (std::uint32_t k = 0; k < 4; ++k) memory[address + k] = bytes[k];
}

void TestMachine::SetPrinterCount(int count) {
    // With 0x2D stored, count 2 gives bits 0x80 and the byte becomes 0xAD; a count of 4 would wrap
    // to 0.
    auto bits = static_cast<std::uint8_t>((count & 3) << 6);
    auto others = static_cast<std::uint8_t>(ReadByte(EquipmentHighByte) & 0x3F);
    memory[EquipmentHighByte] = static_cast<std::uint8_t>(others | bits);
}

void TestMachine::SendToPrinter(std::string_view bytes) {
    printer_output.append(bytes);
}

void TestMachine::PrintScreen(const Screen& screen) {
    std::string page;
    for (int row = 1; row <= Screen::Rows; ++row) page += screen.RowTrimmed(row) + "\n";
    printed_pages.push_back(page);
    printer_output += page;
}

void TestMachine::StartProgram(const std::string& name) {
    // Tested first, so a failed start leaves started_program unchanged.
    if (program_missing) throw FatalError("File not found");
    started_program = name;
    throw ProgramEnd{0};
}

}  // namespace purs
