// PURSFILE: 1235 CRLF lines in a fixed order, and its backup copy by DiskSetup.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "store/budget_model.h"

namespace purs {

inline constexpr const char* DataFileName = "PURSFILE";
// One line per item, but for the savings accounts (code and amount on one line) and the two
// lines of settings at the end.
inline constexpr int DataFileLines =
    MaxItems + MaxItems * TermColumns + MaxIncome + MaxIncome * IncomeColumns +
    AmountRows * AmountColumns + MaxItems + MaxSavings + MaxItems * WeeksOfMonth +
    MaxItems * MonthsOfYear + ArrearsRows * ArrearsCols + MaxItems * (1 + NotesPerItem) + 2;
static_assert(DataFileLines == 1235);
// The backup copy: beside the file (DiskSetup 4) or on floppy drive A: or B:, which are
// directories of the data directory (or links to directories).
inline constexpr const char* BackupFileName = "PURSFILE.BAK";
inline const std::string DriveA = "DRIVEA";
inline const std::string DriveB = "DRIVEB";

// What a save asks of the user while it writes the backup copy to a floppy drive. The
// console offers its own (ConsoleSavePrompts), installed by the program at start; with none
// installed the backup copy is written without asking, as by a program that has no screen.
class SavePrompts {
  public:
    virtual ~SavePrompts() = default;
    // Shows the prompt in pair 3 until the user answers that the disk is in the drive.
    virtual void AskForDisk(std::string_view prompt) = 0;
    // Shows a message of the save in the colours in force.
    virtual void Tell(std::string_view message) = 0;
    // Blanks the save's message row.
    virtual void ClearMessage() = 0;
    // The disk is about to be written: what the screen says now ("Now Saving Data.", "Now
    // Saving Backup Data") reaches the user before the write begins.
    virtual void BeforeWriting() = 0;
    // The save is complete: pair 2 is selected again.
    virtual void Finish() = 0;
    // The save stopped on a fault the user can mend (a full disk, a write-protected or an
    // empty drive): shows the stop as the program always did, with one more line offering to
    // save again. True when the user asks for that, with the screen back as it was; false
    // after any other key.
    virtual bool OfferRetry(std::string_view message) = 0;
};
void InstallSavePrompts(SavePrompts* prompts);

// Reads PURSFILE from the current directory into Model and notes which version of the file
// it read (DataFileStamp). Stops with FatalError ("File not found", "Input past end of
// file", ...). Touches no screen.
void LoadDataFile();

// The stop of a save that finds PURSFILE changed by another program since this one loaded or
// last saved it: the other program's file is kept, this one's changes are not written.
inline constexpr const char* ChangedDataFileMessage =
    "PURSFILE was changed by another program: not saved";

// Writes Model to PURSFILE safely (the old file stays whole until the new one is on the
// disk), then the backup copy by DiskSetup, with its disk prompts in pair 3 on row 24
// (column 20 when MenuChoice is 4, else column 1); KeyIn holds the last key. A missing
// drive stops with "Disk not ready" once PURSFILE itself is written. Stops with
// ChangedDataFileMessage, writing nothing, when PURSFILE is no longer the version last loaded
// or saved. A "Disk full", "Permission denied" or "Disk not ready" is offered to the user to
// try again (SavePrompts::OfferRetry) and the whole save is then done again; one that is not
// tried again stops with AnsweredFatalError. Leaves pair 2 selected.
void SaveDataFile();

// Runs write, a write to the disk that can be done again whole (it leaves nothing behind when
// it fails), and offers a "Disk full", "Permission denied" or "Disk not ready" to the user to
// try again, as the save does: the register's append and the save share the offer and its
// texts. A fault not tried again stops with AnsweredFatalError; any other is thrown as it is.
void WriteWithRetryOffer(const std::function<void()>& write);

// Removes what a save stopped by a crash or a kill may have left: the temporary files of
// PURSFILE and of its backup copies. The data files themselves are never touched.
void RemoveLeftoverSaveFiles();

// The file's text for a model, and the model read from a text (FatalError on a short file).
std::string FormatDataFile(const BudgetModel& model);
void ParseDataFile(std::string_view text, BudgetModel& model);

}  // namespace purs
