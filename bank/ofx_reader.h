// OFX statements: OFX 1.x (SGML), OFX 2.x (XML) and QFX (OFX with a few tags of its own),
// read with libofx.
#pragma once

#include <string>
#include <string_view>

#include "bank/statement.h"

namespace purs::bank {

// True when text is meant as OFX: it holds the <OFX> element libofx starts from.
bool LooksLikeOfx(std::string_view text);

// Every account of the file with its transactions and closing balance. BadStatement, naming
// the file and where it can the line, for a file that is not OFX, is damaged (cut short, a
// tag missing, an amount or a date that is none) or holds no account. Nothing of libofx's
// own reports reaches the terminal. name is the file's name for the messages.
Statement ReadOfx(std::string_view text, const std::string& name);

// The same, for the file at path (read as ReadStatementFile reads it).
Statement ReadOfxFile(const std::string& path);

}  // namespace purs::bank
