// Where the blocks of the income screen stand: the income sources at the top left, total
// savings and the reserve accounts below them, each a code and an amount column with its
// marker; the questions and messages of both are printed from BlockQuestionCol.
#pragma once

namespace purs {

inline constexpr int BlockCodeCol = 3;    // marker column of a source's or account's code
inline constexpr int BlockAmountCol = 9;  // marker column of its amount
inline constexpr int BlockQuestionCol = 20;
inline constexpr int SavingsTotalRow = 14;  // total savings, the savings grid's home row

}  // namespace purs
