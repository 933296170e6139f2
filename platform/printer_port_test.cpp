/*
 * Checks how PrinterPort gathers bytes and screens into sheets and when it hands a sheet over as a
 * job. The fixture wires a fresh port to a recording server for each test, so a test feeds the
 * port and then reads the recorded jobs or the text still pending. Clearing the server's accepts
 * flag makes it refuse, which drives the error path.
 */
#include "platform/printer_port.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_exit.h"

namespace purs {
namespace {

class RecordingServer : public PrintServer {
  public:
    int DestinationCount() override { return 1; }
    bool SubmitText(const std::string& text) override {
        jobs.push_back(text);
        return accepts;
    }
    std::vector<std::string> jobs;
    bool accepts = true;
};

// Text index 0 lands in column 1, as screen cells count from 1. Neither text may be longer than a
// row.
Screen ScreenWithRows(const std::string& first, const std::string& last) {
    Screen screen;
    for (size_t k = 0; k < first.size(); ++k)
        screen.At(1, static_cast<int>(k) + 1).code = static_cast<unsigned char>(first[k]);
    for (size_t k = 0; k < last.size(); ++k)
        screen.At(25, static_cast<int>(k) + 1).code = static_cast<unsigned char>(last[k]);
    return screen;
}

// Rows 2 to 24 are empty, which gives the 23 bare newlines between the two texts.
std::string PageText(const std::string& first, const std::string& last) {
    return first + "\n" + std::string(23, '\n') + last + "\n";
}

class PrinterPortTest : public ::testing::Test {
  protected:
    RecordingServer server;
    PrinterPort port{server};
};

TEST_F(PrinterPortTest, TwoPagesAndAFormFeedMakeOneJobHoldingBoth) {
    port.SendScreen(ScreenWithRows("PAGE ONE", "end one"));
    port.SendScreen(ScreenWithRows("PAGE TWO", "end two"));
    EXPECT_TRUE(server.jobs.empty());
    port.Send("\f\r\n");
    ASSERT_EQ(server.jobs.size(), 1u);
    EXPECT_EQ(server.jobs[0], PageText("PAGE ONE", "end one") + PageText("PAGE TWO", "end two"));
    EXPECT_EQ(port.Pending(), "");
}

TEST_F(PrinterPortTest, ScreenRowsDropTrailingBlanksAndShowGlyphsAsUtf8) {
    Screen screen = ScreenWithRows("\x18 Item \xC4\xC4  ", "");
    // Code 0 counts as blank just as a space does, so trimming runs from column 80 back to the
    // second line glyph in column 9.
    screen.At(1, 80).code = 0;
    port.SendScreen(screen);
    EXPECT_EQ(port.Pending(), "\u2191 Item \u2500\u2500\n" + std::string(24, '\n'));
}

TEST_F(PrinterPortTest, PagePendingAtTheEndIsPrintedAndBlankOneIsNot) {
    port.Send("\f\r\n");
    port.Flush();
    EXPECT_TRUE(server.jobs.empty());  // nothing but the line end after a form feed
    port.SendScreen(ScreenWithRows("LAST PAGE", ""));
    port.Flush();
    ASSERT_EQ(server.jobs.size(), 1u);
    EXPECT_EQ(server.jobs[0].substr(0, 10), "LAST PAGE\n");
    // The earlier flush emptied the pending text, so this one finds nothing to submit.
    port.Flush();
    EXPECT_EQ(server.jobs.size(), 1u);
}

TEST_F(PrinterPortTest, EachFormFeedEndsItsOwnSheet) {
    port.Send("one\r\n\ftwo\r\n\f");
    ASSERT_EQ(server.jobs.size(), 2u);
    EXPECT_EQ(server.jobs[0], "one\r\n");
    EXPECT_EQ(server.jobs[1], "two\r\n");
}

TEST_F(PrinterPortTest, RefusedJobStopsWithDeviceTimeout) {
    server.accepts = false;
    // The sheet needs visible text: a blank one is dropped before the server is asked, and no
    // error would follow.
    port.SendScreen(ScreenWithRows("PAGE", ""));
    try {
        port.Send("\f");
        FAIL() << "no error";
    } catch (const FatalError& error) {
        EXPECT_STREQ(error.what(), "Device timeout");
    }
}

}  // namespace
}  // namespace purs
