/*
 * Checks that setting the printer count changes only the top two bits of the equipment byte.
 */
#include "platform/test_machine.h"

#include <gtest/gtest.h>

namespace purs {
namespace {

TEST(TestMachine, PrinterCountFillsBitsSixAndSevenOnly) {
    TestMachine machine;
    machine.memory[EquipmentHighByte] = 0x2D;
    // One machine serves all counts, so going from 1 to 2 also proves the old bits are cleared.
    for (int count = 0; count <= 3; ++count) {
        SCOPED_TRACE(count);
        machine.SetPrinterCount(count);
        EXPECT_EQ((machine.ReadByte(EquipmentHighByte) & 0xC0) / 64, count);
        EXPECT_EQ(machine.ReadByte(EquipmentHighByte) & 0x3F, 0x2D);
    }
}

}  // namespace
}  // namespace purs
