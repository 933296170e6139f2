#include "term/cell_renderer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "term/terminfo.h"

namespace purs {
namespace {

// The descriptions the fault tests run the programs on: xterm-256color, the same without its
// alternate screen and without back-colour erase, vt100 (no colours) and xterm under a
// character set other than UTF-8.
TerminalStrings Description(const char* name, bool utf8 = true) {
    auto strings = LookUpTerminalStringsOf(name, utf8);
    if (!strings) ADD_FAILURE() << "no terminal " << name << " in the terminal database";
    return strings.value_or(TerminalStrings{});
}

TerminalStrings WithoutAlternateScreen(TerminalStrings strings) {
    strings.reset.erase(strings.reset.find("\x1b[?1049l"));
    return strings;
}

TerminalStrings WithoutBackColourErase(TerminalStrings strings) {
    strings.back_colour_erase = false;
    return strings;
}

// A renderer made under a UTF-8 character set (or the plain C one), as the program makes it
// once the character type is taken from the environment.
CellRenderer MakeRenderer(const TerminalStrings& strings) {
    const char* before = std::setlocale(LC_CTYPE, nullptr);
    std::string kept = before != nullptr ? before : "C";
    std::setlocale(LC_CTYPE, strings.utf8 ? "C.UTF-8" : "C");
    CellRenderer renderer(strings);
    std::setlocale(LC_CTYPE, kept.c_str());
    return renderer;
}

Screen::Page Blank(Cell cell = Cell{}) {
    Screen::Page page;
    page.fill(cell);
    return page;
}

void Put(Screen::Page& page, int row, int col, std::string_view text, int fg, int bg) {
    for (char c : text) {
        page[static_cast<size_t>((row - 1) * Screen::Cols + (col - 1))] =
            Cell{static_cast<unsigned char>(c), static_cast<std::uint8_t>(fg),
                 static_cast<std::uint8_t>(bg)};
        ++col;
    }
}

const std::string Xterm256Plain = "\x1b(B\x1b[m";
const std::string Xterm256Clear = "\x1b[H\x1b[2J";
const std::string HideCursor = "\x1b[?25l";
constexpr int UsualGround = 1;

// The first screen is cleared and drawn but for its plain blanks; the next sends what changed
// alone, and a look or character set the terminal is already in is not sent again.
TEST(CellRendererTest, FirstScreenIsClearedAndTheNextSendsOnlyWhatChanged) {
    CellRenderer renderer = MakeRenderer(Description("xterm-256color"));
    Screen::Page page = Blank();
    Put(page, 3, 5, "Hi", 14, 1);  // yellow on blue: bright yellow, blue in the terminal's order
    const std::string yellow_on_blue = Xterm256Plain + "\x1b[93m\x1b[44m";
    EXPECT_EQ(renderer.Draw(page, {}, UsualGround),
              Xterm256Plain + Xterm256Clear + "\x1b[3;5H" + yellow_on_blue + "Hi" + HideCursor);
    EXPECT_EQ(renderer.Draw(page, {}, UsualGround), "");

    Put(page, 3, 6, "o", 14, 1);
    Put(page, 4, 1, "A", 7, 0);
    EXPECT_EQ(renderer.Draw(page, {}, UsualGround), "\x1b[3;6Ho\x1b[4;1H" + Xterm256Plain + "A");
    // The cursor shown where the grid has it, held inside the grid.
    EXPECT_EQ(renderer.Draw(page, {30, 0, true}, UsualGround), "\x1b[25;1H\x1b[?12l\x1b[?25h");
}

// Up to three equal cells inside a run are sent again rather than jumped over; four or more
// cost a cursor move. A screen more than half new is cleared first.
TEST(CellRendererTest, RunsJoinOverThreeEqualCellsAndAMostlyNewScreenIsCleared) {
    struct {
        int gap;
        std::string bytes;
    } cases[] = {
        {3, "\x1b[1;1H" + Xterm256Plain + "X   X"},
        {4, "\x1b[1;1H" + Xterm256Plain + "X\x1b[1;6HX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        CellRenderer renderer = MakeRenderer(Description("xterm-256color"));
        Screen::Page page = Blank();
        renderer.Draw(page, {}, UsualGround);
        Put(page, 1, 1, "X", 7, 0);
        Put(page, 1, 2 + c.gap, "X", 7, 0);
        EXPECT_EQ(renderer.Draw(page, {}, UsualGround), c.bytes);
    }
    CellRenderer renderer = MakeRenderer(Description("xterm-256color"));
    Screen::Page page = Blank();
    renderer.Draw(page, {}, UsualGround);
    const std::string& bytes = renderer.Draw(Blank(Cell{' ', 7, 1}), {}, UsualGround);
    EXPECT_EQ(bytes.substr(0, Xterm256Plain.size() + Xterm256Clear.size()),
              Xterm256Plain + Xterm256Clear);
}

// Without colours a cell is bold for a bright foreground and in reverse on a ground other than
// the usual one; the looks follow a change of the usual ground, and so does the terminal's.
TEST(CellRendererTest, MonochromeTerminalShowsGroundsByReverseVideoAndFollowsTheUsualGround) {
    const TerminalStrings vt100 = Description("vt100");
    ASSERT_EQ(vt100.colours, 0);
    CellRenderer renderer = MakeRenderer(vt100);
    Screen::Page page = Blank(Cell{' ', 7, 1});
    renderer.Draw(page, {}, UsualGround);
    const std::string plain = "\x1b[m\x0f";  // sgr0 without its padding
    Put(page, 2, 1, "A", 15, 1);             // bright on the usual ground: bold
    Put(page, 2, 2, "B", 7, 4);              // another ground: reverse
    Put(page, 2, 3, "C", 7, 1);              // plain on the usual ground
    EXPECT_EQ(renderer.Draw(page, {}, UsualGround),
              "\x1b[2;1H" + plain + "\x1b[1mA" + plain + "\x1b[7mB" + plain + "C");
    // Pair 2's ground is now black: the blue cells stand apart, the one just drawn too.
    Put(page, 2, 3, "D", 7, 1);
    EXPECT_EQ(renderer.Draw(page, {}, 0), "\x1b[2;3H" + plain + "\x1b[7mD");
}

// Under a character set other than UTF-8 no byte above 127 is sent: the line drawing goes
// through the alternate character set and what it lacks becomes an ASCII stand-in.
TEST(CellRendererTest, NonUtf8TerminalGetsTheAlternateSetOrAsciiStandIns) {
    struct {
        const char* name;
        bool utf8;
        std::string bytes;
    } cases[] = {
        // a horizontal line, an up arrow, an e acute
        {"xterm", false, "\x1b(0q\x1b(B^e"},
        {"xterm-256color", true, "\xe2\x94\x80\xe2\x86\x91\xc3\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CellRenderer renderer = MakeRenderer(Description(c.name, c.utf8));
        Screen::Page page = Blank();
        renderer.Draw(page, {}, UsualGround);
        page[0] = Cell{196, 7, 0};
        page[1] = Cell{24, 7, 0};
        page[2] = Cell{130, 7, 0};
        EXPECT_EQ(renderer.Draw(page, {}, UsualGround),
                  "\x1b[1;1H" + Description(c.name, c.utf8).sgr0 + c.bytes);
    }
}

// A cursor move other than the ANSI one is made by the terminal library from the description's
// cup: the vt52's is ESC Y and the row and column, each plus 32.
TEST(CellRendererTest, CursorMoveOtherThanTheAnsiOneIsMadeFromTheDescription) {
    const TerminalStrings vt52 = Description("vt52", false);
    ASSERT_FALSE(vt52.ansi_cup);
    CellRenderer renderer = MakeRenderer(vt52);
    Screen::Page page = Blank();
    renderer.Draw(page, {}, UsualGround);
    Put(page, 3, 5, "A", 7, 0);
    EXPECT_EQ(renderer.Draw(page, {}, UsualGround), "\x1bY\"$A");
}

// The last cell of a terminal that scrolls as soon as it is written goes out with the wrap off,
// or not at all where the wrap cannot be turned off.
TEST(CellRendererTest, LastCellOfATerminalThatScrollsAtTheCornerIsWrittenWithoutTheWrap) {
    TerminalStrings strings = Description("xterm-256color");
    strings.scrolls_at_corner = true;
    struct {
        bool toggle;
        std::string bytes;
    } cases[] = {
        {true, "\x1b[25;80H" + Xterm256Plain + "\x1b[?7lZ\x1b[?7h"},
        {false, "\x1b[25;80H" + Xterm256Plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toggle);
        strings.has_wrap_toggle = c.toggle;
        CellRenderer renderer = MakeRenderer(strings);
        Screen::Page page = Blank();
        renderer.Draw(page, {}, UsualGround);
        Put(page, 25, 80, "Z", 7, 0);
        EXPECT_EQ(renderer.Draw(page, {}, UsualGround), c.bytes);
    }
}

// A window too small for the screen gets the size message, and the screen is drawn whole once
// the window is large enough again.
TEST(CellRendererTest, TooSmallAWindowGetsTheSizeMessageAndThenTheWholeScreen) {
    CellRenderer renderer = MakeRenderer(Description("xterm-256color"));
    Screen::Page page = Blank();
    Put(page, 1, 1, "MENU", 7, 0);
    renderer.Draw(page, {}, UsualGround);
    renderer.SetSize(24, 100);
    EXPECT_EQ(renderer.Draw(page, {}, UsualGround),
              Xterm256Plain + Xterm256Clear +
                  "\x1b[1;1HPlease make this window at least 80 columns by 25 rows (now 100x24)."
                  "\x1b[3;1HOr press Esc to end the program without saving.");
    EXPECT_FALSE(renderer.ShowsGrid());
    renderer.SetSize(25, 80);
    EXPECT_EQ(renderer.Draw(page, {}, UsualGround),
              Xterm256Plain + Xterm256Clear + "\x1b[1;1H" + Xterm256Plain + "MENU");
}

// The last screen, cleared in one colour, goes out with the terminal's reset in one piece where
// the clear fills in the background; elsewhere it is drawn as any other.
TEST(CellRendererTest, LastBlankScreenEndsWithTheResetWhereTheClearFillsTheBackground) {
    const std::string cleared =
        Xterm256Plain + "\x1b[96m\x1b[40m" + Xterm256Clear + Xterm256Plain + "\x1b[25;1H\x1b[K";
    const std::string given_back = Xterm256Plain + "\x1b[?12l\x1b[?25h\x1b[?1l\x1b>";
    struct {
        const char* name;
        TerminalStrings strings;
        bool alone;
        std::string bytes;
    } cases[] = {
        {"xterm-256color", Description("xterm-256color"), true,
         cleared + given_back + "\x1b[?1049l\x1b[23;0;0t"},
        {"no alternate screen", WithoutAlternateScreen(Description("xterm-256color")), true,
         cleared + given_back},
        {"no bce", WithoutBackColourErase(Description("xterm-256color")), false, ""},
        {"vt100", Description("vt100"), false, ""},
    };
    const Cell bright_cyan{' ', 11, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CellRenderer renderer = MakeRenderer(c.strings);
        Screen::Page page = Blank();
        Put(page, 5, 5, "End Session", 7, 0);
        renderer.Draw(page, {}, UsualGround);
        const Screen::Page last = Blank(bright_cyan);
        ASSERT_EQ(renderer.CanEndOnBlank(last), c.alone);
        if (c.alone) {
            EXPECT_EQ(renderer.EndOnBlank(bright_cyan), c.bytes);
        }
    }
}

}  // namespace
}  // namespace purs
