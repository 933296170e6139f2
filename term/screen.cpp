#include "term/screen.h"

namespace purs {

std::string Screen::RowText(int row) const {
    std::string text;
    text.reserve(Cols);
    for (int col = 1; col <= Cols; ++col) text.push_back(static_cast<char>(At(row, col).code));
    return text;
}

std::string Screen::RowTrimmed(int row) const {
    std::string text = RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

Screen& TheScreen() {
    static Screen screen;
    return screen;
}

}  // namespace purs
