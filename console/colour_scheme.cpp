// CLRVALUE, the colour scheme written by the set-up program: ten foregrounds, then ten
// backgrounds, for pairs 1 to 10. The colours are checked when a pair is chosen, not when
// they are read.
#include <iterator>
#include <string>
#include <utility>

#include "base/program_exit.h"
#include "base/safe_write.h"
#include "console/console.h"

namespace purs {

namespace {

constexpr const char* ColourSchemeFile = "CLRVALUE";

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Reads the numbers one after another as a sequential file reader does: leading blanks and
// line ends are skipped, a number ends at a comma, a blank or a line end, and a comma right
// after the blanks that end a number belongs to that number. A DOS end-of-file mark (Ctrl-Z)
// ends the text.
class NumberReader {
  public:
    explicit NumberReader(std::string text) : text_(std::move(text)) {
        size_t mark = text_.find('\x1a');
        if (mark != std::string::npos) text_.resize(mark);
    }

    int Next() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || IsLineEnd(text_[pos_]))) ++pos_;
        if (pos_ >= text_.size()) throw FatalError("Input past end of file");
        std::string item;
        while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != ' ' &&
               !IsLineEnd(text_[pos_]))
            item.push_back(text_[pos_++]);
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
        if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
        return RoundToInteger(NumberValue(item));
    }

  private:
    std::string text_;
    size_t pos_ = 0;
};

}  // namespace

void ReadColourScheme() {
    // Read without streams: they would set up the C++ locale machinery at start-up.
    NumberReader numbers(ReadWholeFile(ColourSchemeFile));
    std::array<ColourPairEntry, 11> scheme = ColourPair;
    for (size_t n = 1; n <= 10; ++n) scheme[n].fg = numbers.Next();
    for (size_t n = 1; n <= 10; ++n) scheme[n].bg = numbers.Next();
    ColourPair = scheme;
}

std::string ColourSchemeText(const std::array<ColourPairEntry, 11>& scheme) {
    std::string text;
    for (int line = 0; line < 2; ++line) {
        for (size_t n = 1; n <= 10; ++n) {
            if (n > 1) text += ',';
            text += std::to_string(line == 0 ? scheme[n].fg : scheme[n].bg);
        }
        text += "\r\n";
    }
    return text;
}

void WriteColourScheme(const std::array<ColourPairEntry, 11>& scheme) {
    WriteFileSafely(ColourSchemeFile, ColourSchemeText(scheme));
}

}  // namespace purs
