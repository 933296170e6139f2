#include "testing/harness/key_stream.h"

#include <cstdio>

#include "testing/harness/fixture.h"

namespace purs::harness {

namespace {

const std::string kTokens[32] = {
    "Z",
    "z",
    "Y",
    "y",
    "N",
    "n",
    "D",
    "d",  // finish, save, decline
    "\r",
    "\r",
    "\r",
    "2",
    "8",
    "4",
    "6",
    "E",  // Enter, the keypad arrows
    "Z",
    "Y",
    "R",
    "H",
    "A",
    "\x1b",
    "\b",
    " ",  // more Z/Y, grid keys
    std::string("\0H", 2),
    std::string("\0P", 2),  // grey cursor keys
    std::string("\0K", 2),
    std::string("\0M", 2),
    std::string("\0;", 2),
    std::string("\0G", 2),  // F1, Home
    "MISC\r",
    "1\r",  // closing item, a number
};

}  // namespace

BudgetModel FixtureModel(int fixture, int disk_setup) {
    BudgetModel m = fixture == 2 ? FullModel() : fixture == 0 ? BlankSlotsModel() : FilledModel();
    m.DiskSetup = static_cast<std::int16_t>(disk_setup);
    return m;
}

Session SessionFromBytes(const std::uint8_t* data, size_t size) {
    Session s;
    std::uint8_t head = size > 0 ? data[0] : 0;
    int month = 1 + (head & 0x0F) % 12;
    char date[16];
    std::snprintf(date, sizeof date, "%02d-%02d-92\r", month, 1 + (head * 7) % 28);
    s.date = date;
    s.fixture = (head >> 4) & 3;
    s.disk_setup = s.fixture == 3 ? 1 + (month - 1) % 5 : 4;
    s.refused_date_first = (head & 0x40) != 0;
    s.printer = (head & 0x80) != 0;
    s.sibling_missing = (head & 0x0F) >= 12;
    for (size_t k = 1; k < size; ++k) {
        std::uint8_t b = data[k];
        if (b == 0) {
            std::string key(1, '\0');
            if (k + 1 < size) key += static_cast<char>(data[++k]);
            s.keys.push_back(key);
        } else if (b == '\n' || b == '\r') {
            s.keys.push_back("\r");
        } else if (b == 0x7F || b == '\b') {
            s.keys.push_back("\b");
        } else if (b >= 0x80 && b < 0xA0) {
            const std::string& token = kTokens[b - 0x80];
            // Multi-key tokens become their keys one by one.
            if (token.size() > 1 && token[0] != '\0') {
                for (char c : token) s.keys.push_back(std::string(1, c));
            } else {
                s.keys.push_back(token);
            }
        } else {
            s.keys.push_back(std::string(1, static_cast<char>(b)));
        }
    }
    return s;
}

}  // namespace purs::harness
