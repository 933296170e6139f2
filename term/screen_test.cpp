#include "term/screen.h"

#include <gtest/gtest.h>

namespace purs {
namespace {

TEST(Screen, RowTextReadsTheCells) {
    Screen screen;
    screen.At(3, 1).code = 'A';
    screen.At(3, 80).code = 'Z';
    EXPECT_EQ(screen.RowText(3).size(), 80u);
    EXPECT_EQ(screen.RowText(3).front(), 'A');
    EXPECT_EQ(screen.RowTrimmed(3).back(), 'Z');
}

}  // namespace
}  // namespace purs
