// The questions pursly's screens ask on the prompt row, with pursprep's answer rules: a
// refused answer gets "Your entry, ... is in error. Press any key" (an amount or a note with
// its reason after "error: ") and the question again;
// Z goes back to the menu with nothing recorded (AbortToMenu 1). Unlike pursprep's Z there
// is no "Save data?" question: nothing is changed until an action's last answer, so a
// half-answered deposit or payment has nothing that could be saved.
// Every question names its help entry: H or h alone, or F1, shows that help in the help box
// and then the same question again, nothing taken. The question says so with " (H=Help)"
// after its text, as pursprep's week question does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pursly/help_texts.h"

namespace purs {

// Asks an amount in dollars and cents. Enter alone takes preset_cents (when it is not
// negative; otherwise Enter is refused). Refused: what the number check refuses (a minus
// sign among it), command letters but Z and H, fractions of a cent, and amounts the data
// file's singles do not hold to the cent.
// With negative_allowed a leading minus sign is taken too (a bank statement of an overdrawn
// account); every other refusal stays.
// True with cents set; false after Z.
bool AskAmount(HelpEntry help, std::string_view question, std::int64_t preset_cents,
               std::int64_t& cents, bool negative_allowed = false);
// Asks a short note (check number, shop): up to 24 characters, no double quote. Enter alone
// gives the empty note. False after a lone Z. Twenty characters keep the note kept with a
// payment (date, amount, note) short enough to show whole on one row.
bool AskNote(HelpEntry help, std::string_view question, std::string& note);
// Asks on the prompt row until accept takes the answer (a result of 0 or more); any other
// answer is refused with the usual message and asked again. -1 after Z (AbortToMenu 1).
// Z and the help answers never reach accept.
int AskUntilAccepted(HelpEntry help, std::string_view question,
                     int (*accept)(const std::string& answer));
// The item number of a slot in use, as typed (digits only), else -1.
int SlotNumberOf(const std::string& answer);
// Free savings (Enter alone: 0) or a reserve account in use (1..5); -1 after Z. The key line
// (row 23) lists the reserve accounts with their numbers, names and figures while it is
// asked, and is left so: the caller draws its own key line again if it needs it.
int AskSavingsAccount(HelpEntry help, std::string_view question);
// Waits for Y, N or Z, passing over other keys but the help keys; true for Y. Z sets
// AbortToMenu 1.
bool AskYesNo(HelpEntry help, std::string_view question);
// The same question before there is a menu to go back to: KeyIn holds Y, N or Z, and
// AbortToMenu is left as it is.
void AskYesNoKey(HelpEntry help, std::string_view question);
// Waits for one of the answers' keys (letters in both cases, "UuEeZz"), passing over other keys
// but the help keys; KeyIn holds it.
void AskOneKey(HelpEntry help, std::string_view question, std::string_view answers);
// For a screen that waits for single keys (the menu, the marker on the sheet): true, after
// the entry's help, when KeyIn asks for help.
bool HelpOnKey(HelpEntry help);
// Shows the message on row 24 in pair 3 with " Press any key." and waits for it.
void ShowMessage(std::string_view message);

}  // namespace purs
