#include "pursly/help_texts.h"

#include <array>
#include <string>

#include "console/keys.h"
#include "term/key_map.h"

namespace purs {

namespace {

// In the order of HelpEntry, a row of the box a line.
// clang-format off
constexpr std::array<HelpText, HelpEntryCount> Texts{{
    // EarlierDate
    {"The date you entered lies before the register's last entry,",
     "which is most often a slip of the keys. Answer Y if the date",
     "is right: the session works on that day, and a deposit made",
     "on it funds every envelope for that week again. Answer N, or",
     "Z, to enter the date again."},
    // LaterDate
    {"The date you entered lies more than eight weeks after the",
     "register's last entry, which is most often a year typed",
     "wrong. Answer Y if the date is right: the session works on",
     "that day, and every later entry is dated after it. Answer N,",
     "or Z, to enter the date again."},
    // NoBudget
    {"PURSLY works on the budget PURSPREP builds, and this data",
     "file holds none yet: its last item is not MISC. Answer Y to",
     "load PURSPREP now and create the budget there; answer N, or",
     "Z, to end PURSLY. Nothing is written either way."},
    // OlderRegister
    {"The register ends before an entry that PURSFILE was saved",
     "with: an older copy of it was put back. Answer N to change",
     "nothing, then put the newer copy back as PURSFILE.journal",
     "and start PURSLY again. Answer Y to go on with this copy:",
     "PURSFILE's figures are recorded in it as an adjustment, the",
     "arrears as PURSFILE holds them."},
    // Menu
    {"Move the bar with the up and down arrows and press ENTER.",
     "Deposit puts this week's income into the envelopes. Pay a",
     "bill or spend takes money from an item's envelope. Move money",
     "goes between envelopes, the unassigned money and savings.",
     "Envelopes and Register show what is there; Checking compares",
     "with the bank. H or F1 gives help at every question."},
    // DepositMore
    {"This week's income has been deposited already, and each",
     "envelope has had its weekly amount. Answer Y to deposit more",
     "money this week (a second pay check, a gift): it goes to",
     "checking and to MISC only. Answer N, or Z, to go back to the",
     "menu with nothing recorded."},
    // DepositIncome
    {"Enter what this income paid you this week, in dollars and",
     "cents: 1200 or 1187.45. ENTER alone takes the amount shown,",
     "the weekly figure PURSPREP keeps for it. Each source is asked",
     "in turn. Then each envelope gets its weekly amount, and what",
     "is over or short goes to MISC. Nothing is recorded before the",
     "last answer; Z goes back to the menu."},
    // DepositToSavings
    {"Enter how much of this week's income goes to savings instead",
     "of the envelopes, in dollars and cents. ENTER alone, or 0,",
     "puts nothing in savings. The amount leaves checking, and",
     "MISC gets that much less of what is over or short.",
     "Z goes back to the menu with nothing recorded."},
    // DepositReserve
    {"Savings are kept as free savings or in the reserve accounts",
     "of your budget, numbered 1 to 5 as on PURSPREP's savings",
     "screen. Enter the number of the reserve account that gets the",
     "money, or press ENTER alone for free savings. A number with",
     "no account in use is refused. Z goes back to the menu with",
     "nothing recorded."},
    // ItemChoice
    {"Choose the item of the budget this is about. Move the marker",
     "with the up and down arrows and press ENTER, or press N and",
     "enter the item's number as the sheet shows it at the left.",
     "The sheet shows what each envelope holds now.",
     "Z goes back to the menu with nothing recorded."},
    // PayAmount
    {"Enter the amount you paid or spent from this item's envelope,",
     "in dollars and cents: 45 or 45.50. ENTER alone takes the",
     "budget's payment, as shown. It comes out of the envelope and",
     "out of checking. A loan's payment pays its interest and",
     "escrow first; the rest comes off its balance.",
     "Z goes back to the menu with nothing recorded."},
    // PayBeyond
    {"The amount is more than this envelope holds. U covers the",
     "difference from the unassigned money, E from another envelope",
     "you choose on the sheet; the move and the payment are then",
     "recorded together. Y pays it anyway: the envelope goes below",
     "zero and the item falls behind by the difference. N asks the",
     "amount again. Z goes back to the menu with nothing recorded."},
    // PayCoverFrom
    {"Choose the envelope that covers what this payment needs beyond",
     "its own: move the marker with the up and down arrows and press",
     "ENTER, or press N and enter the item's number. The sheet shows",
     "what each envelope holds; one that holds less than the",
     "difference is refused. Z goes back to the menu with nothing",
     "recorded."},
    // PayNote
    {"A short note kept with the payment in the register: a check",
     "number or the shop's name, up to 24 characters, without",
     "double quotes. ENTER alone keeps no note. H alone asks for",
     "this help, so a note cannot be the single letter H.",
     "Z alone goes back to the menu with nothing recorded."},
    // MoveFrom
    {"Money moves between the envelopes, the unassigned money (in",
     "checking, in no envelope) and savings. Enter where it comes",
     "from: an item's number as the sheet shows it, U for the",
     "unassigned money or S for savings. The next question asks",
     "where it goes. Z goes back to the menu with nothing recorded."},
    // MoveTo
    {"Enter where the money goes: an item's number as the sheet",
     "shows it, U for the unassigned money or S for savings. It",
     "cannot go where it comes from, and money moves between",
     "savings and checking, not from savings to savings.",
     "Z goes back to the menu with nothing recorded."},
    // MoveSavings
    {"A move to or from savings takes free savings or one of the",
     "reserve accounts of your budget, numbered 1 to 5 as on",
     "PURSPREP's savings screen. Enter the reserve account's",
     "number, or press ENTER alone for free savings.",
     "Z goes back to the menu with nothing recorded."},
    // MoveAmount
    {"Enter the amount to move, in dollars and cents: 20 or 20.50.",
     "It cannot be more than the place it comes from holds. A move",
     "between envelopes or to the unassigned money stays in",
     "checking; a move to or from savings changes checking.",
     "The move is recorded with this answer. Z goes back to the",
     "menu with nothing recorded."},
    // StatementBalance
    {"Enter the closing balance your bank's last statement shows",
     "for this checking account, in dollars and cents; put a minus",
     "sign before an overdrawn balance: -12.50. PURSLY compares it",
     "with its own checking balance and shows the difference.",
     "Nothing is recorded before you answer the next question.",
     "Z goes back to the menu."},
    // StatementRecord
    {"The statement agrees with PURSLY's checking balance. Answer Y",
     "to record it as the last statement balance, so the next",
     "comparison starts from here. Answer N, or Z, to go back to",
     "the menu with nothing recorded."},
    // StatementTake
    {"The statement and PURSLY's checking balance differ. Often a",
     "deposit or payment is not recorded yet, or a check has not",
     "reached the bank. Answer Y to take the statement's balance:",
     "the difference goes into the unassigned money (or comes out",
     "of it). Answer N, or Z, to go back to the menu with nothing",
     "recorded, and look for the missing entry first."},
    // StatementTicks
    {"The entries the bank has not shown yet, newest first. Tick",
     "each one your statement lists: the arrows move the marker,",
     "PgUp and PgDn a page, SPACE or ENTER ticks or unticks. At a",
     "difference of 0.00 they agree. D records the statement: the",
     "ticked entries become cleared, the rest wait for the next.",
     "Z or ESC goes back to the menu with nothing recorded."},
    // StatementDifference
    {"With every entry the statement shows ticked, a difference",
     "that remains is money only the bank knows of, a charge or",
     "interest. Answer Y to take it into the unassigned money as",
     "today's Checking entry and record the statement. Answer N to",
     "go back to the list and look for an entry not ticked, or Z",
     "to go back to the menu with nothing recorded."},
    // Register
    {"Every entry of the register, the newest first: CHECKING shows",
     "what it did to checking and the balance it left; ENVELOPE the",
     "envelope it touched and what that holds now. Move the marker",
     "with the arrows, 9 and 3 a page. ENTER shows the entry's every",
     "figure, where it can also be voided. F finds a text or an",
     "amount, N the next match. Z goes back to the menu."},
    // RegisterFind
    {"Type a word of the entries' descriptions (an item code, a",
     "shop, a check number) or an amount such as 57.50, and press",
     "ENTER. The marker goes to the first entry below it that holds",
     "it, from the top again after the oldest; N finds the next one.",
     "ENTER alone or Z goes back to the list."},
    // EntryDetail
    {"Every figure this entry changed: checking, each envelope with",
     "its arrears, savings, a loan's interest, escrow, principal and",
     "balance owed. V voids the entry: a new entry that puts every",
     "figure back, asked first; nothing is deleted from the register.",
     "Z, ENTER or ESC goes back to the list."},
    // VoidConfirm
    {"Answer Y to void the entry: a new entry, dated today, puts back",
     "every figure it changed, as shown above, and names the entry it",
     "voids; both stay in the register that hledger and ledger read.",
     "To mend a wrong amount, void it, then record it again. Answer",
     "N, or Z, to leave it as it is."},
    // ImportFile
    {"Type the name of the statement file your bank gave you: OFX or",
     "QFX (the bank's download for budgeting programs) or CSV. A name",
     "without a directory is looked for in this data directory.",
     "ENTER alone takes the newest .ofx, .qfx or .csv file here.",
     "Nothing is recorded before your last answer. Z goes back to",
     "the menu."},
    // ImportAccount
    {"The file holds the transactions of several accounts. Type the",
     "number of the checking account this budget keeps; ENTER alone",
     "takes the first checking account of the list. Z goes back to",
     "the menu with nothing recorded."},
    // ImportCandidate
    {"More than one entry of the register may be this transaction of",
     "the bank: the same amount, within a few days. Type the number",
     "of the entry it is: that entry is marked cleared. S leaves the",
     "transaction for another import, and nothing is done with it.",
     "Z goes back to the menu with nothing recorded."},
    // ImportLines
    {"The bank's transactions the register does not have. Move the",
     "bar with the arrows and say what each one is: E paid from an",
     "envelope (the sheet), I income (unassigned), M income to MISC,",
     "S a move to or from free savings, K skip (offered again next",
     "time). ENTER takes the line as shown, A all as shown. A payee",
     "given an envelope is remembered. Z=Menu, nothing recorded."},
    // ImportRecord
    {"Answer Y to record the transactions as the list shows them and",
     "mark the matched entries cleared, all as one action. N goes",
     "back to the list; Z goes back to the menu with nothing",
     "recorded."},
    // ImportBank
    {"A CSV file does not say which bank wrote it. Type a short name",
     "for your bank (letters and digits): the columns of its files",
     "are asked once, kept in a file of that name beside PURSFILE",
     "(BANK.csvmap, which you may edit), and used again next time.",
     "Z goes back to the menu with nothing recorded."},
    // ImportMapping
    {"Say how your bank writes its CSV file; the first lines of the",
     "file are shown above. Columns are counted from 1, 0 is none.",
     "ENTER alone keeps the guess shown. The date format is made of",
     "yyyy, yy, mm, dd and the signs between them (mm/dd/yyyy). Use",
     "one amount column or a debit and a credit column. Z goes back",
     "to the menu with nothing recorded."},
}};
// clang-format on

}  // namespace

const HelpText& HelpTextOf(HelpEntry entry) {
    return Texts[static_cast<size_t>(entry)];
}

EndingKeys HelpEndingKeys() {
    static const std::array<std::string, 1> keys{KeyTextOf(TerminalKey::F1, false)};
    return keys;
}

bool IsHelpKey(std::string_view key) {
    return AnswerIs(key, "Hh") || key == HelpEndingKeys().front();
}

void ShowPurslyHelp(HelpEntry entry) {
    ShowHelpBox(HelpTextOf(entry));
}

}  // namespace purs
