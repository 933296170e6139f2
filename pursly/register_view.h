// The Register view: the rows made by the core (pursly/core/register_rows.h) in a scrolling
// list with a marker, an entry's detail, the search, and the void offered from the detail.
#pragma once

#include <string>
#include <vector>

#include "pursly/core/register.h"
#include "pursly/core/register_rows.h"

namespace purs {

inline constexpr int RegisterFirstRow = 4;
inline constexpr int RegisterRows = 18;  // rows 4..21

// How a look at the register ended: left with nothing recorded; after a void was recorded (the
// action's end is done); or after Z at the void's question, straight back to the menu.
enum class RegisterEnd { Left, Recorded, ToMenu };

// Shows the register's rows (newest first) under the title and the column heads, one line
// each, a marker on one: 8 and 2 move it, 9 and 3 (the keypad's PgUp and PgDn) a page, the rows
// further back read as the marker reaches them; ENTER opens the marked entry's detail; F asks
// a text or an amount to find (the whole register read for it), N finds the next match. Z or
// Escape ends it. An empty list says so.
RegisterEnd ShowRegisterRows(pursly::RegisterPages& pages, const std::string& title);

// Every figure of the entry `from_newest` places before the newest read (0: the newest) changed,
// its words whole, its check number; V offers its void.
RegisterEnd ShowEntryDetail(pursly::RegisterPages& pages, size_t from_newest);

// Figures an entry changed (or a void will put back) under their heads from head_row to row 21,
// scrolled to start at `first`: what, the change, what it left (or will leave), the arrears.
void DrawFigureRows(const std::string& what_head, const std::string& now_head,
                    const std::vector<pursly::DetailLine>& lines, int head_row, int first);

// The void of entries[index] (voiding.cpp): refused with the reason in one line, or what it
// puts back shown from row `from_row` and the question asked; Y records it as every action is
// recorded. Recorded after Y, ToMenu after Z, else Left.
RegisterEnd OfferVoid(const std::vector<pursly::Entry>& entries, size_t index, int from_row);

}  // namespace purs
