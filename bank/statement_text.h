// What both statement readers share: the file read whole within a bound, its text brought to
// UTF-8, lines counted, and amounts read to the cent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace purs::bank {

// The largest statement read. A year of daily card payments is some 50 KB of OFX and 10,000
// transactions some 1.2 MB; a file beyond this (some 130,000 transactions, which libofx
// alone takes seconds to parse) is no statement.
inline constexpr size_t LargestStatement = size_t{16} << 20;

// The file at path, whole. BadStatement naming the file when it cannot be read (with the
// classic message of the cause), is a directory, a FIFO or a device ("is not a regular
// file": a FIFO is never waited on), is empty, or is larger than LargestStatement.
std::string ReadStatementFile(const std::string& path);

// The newest (last modified) statement file in directory: a regular file whose name ends in
// .ofx, .qfx or .csv in any case, the one a bank's download has just put there. Its path
// (directory/name), or empty when there is none.
std::string NewestStatementFile(const std::string& directory);

// The file's name as messages show it: the path without its directories.
std::string ShownName(const std::string& path);

// The line (from 1) that holds the byte at offset.
int LineAt(std::string_view text, size_t offset);

// True when text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// text converted from the character set named (as iconv names it) to UTF-8; nullopt when
// text holds a byte sequence that set does not define. first_bad is then the offset of the
// first such sequence.
std::optional<std::string> ConvertToUtf8(std::string_view text, const char* charset,
                                         size_t* first_bad = nullptr);

// The text of a statement in UTF-8. UTF-8 stays as it is (a byte-order mark dropped), UTF-16
// with its byte-order mark is converted, and anything else is read as Windows-1252, the set
// the banks' exports use when they are not UTF-8 (Latin-1's printable characters are part of
// it). Converting is kinder than refusing: a payee's accented letter is no reason to type a
// month of payments by hand. A byte that Windows-1252 does not define (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) is refused, and so is a NUL byte (the file is no text): BadStatement naming
// file and line.
std::string StatementToUtf8(std::string_view text, const std::string& name);

// How an amount's text may be written.
struct AmountStyle {
    char decimal = '.';    // the decimal mark; the other of '.' and ',' groups digits
    bool lenient = false;  // also currency signs, blanks, "(12.00)" and "12.00-"
};

// The amount in cents; nullopt for a text that is not an amount, for one with more than two
// decimals other than zeros (never rounded away), or beyond a trillion.
std::optional<int64_t> ParseCents(std::string_view text, AmountStyle style);

// The amount as the register writes it: "-1234.56".
std::string FormatCents(int64_t cents);

// Leading and trailing blanks (spaces, tabs, CR, LF) removed.
std::string_view Trimmed(std::string_view text);

// The text as one line: control characters (line breaks and tabs, but also escape sequences
// and the C1 controls, which a terminal would act on) become blanks, a run of blanks one
// blank, and none is left at either end. A payee's text is shown on the screen and written
// into the register, where a line break or an escape from a bank's file has no business.
std::string OneLine(std::string_view text);

// The text in small letters (ASCII letters only; UTF-8 bytes stay as they are).
std::string Lowered(std::string_view text);

// The text's lines without their line feeds: line N of the file is element N - 1.
std::vector<std::string_view> Lines(std::string_view text);

}  // namespace purs::bank
