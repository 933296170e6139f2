#include "store/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>

#include "base/program_exit.h"
#include "base/safe_write.h"
#include "store/file_items.h"

namespace purs {

namespace {

// The file's items in their order, line by line. Reading and writing both walk this one
// list, so the two can never disagree about the layout. Visitor has Text, Single and
// Integer for one item each and EndLine after the last item of a line.
template <typename M, typename Visitor>
void VisitDataFile(M& m, Visitor& v) {
    for (int i = 1; i <= MaxItems; ++i) v.Text(m.ItemCode[i]), v.EndLine();
    for (int i = 1; i <= MaxItems; ++i)
        for (int j = 1; j <= TermColumns; ++j) v.Single(m.ItemTerms[i][j]), v.EndLine();
    for (int i = 1; i <= MaxIncome; ++i) v.Text(m.IncomeCode[i]), v.EndLine();
    for (int i = 1; i <= MaxIncome; ++i)
        for (int j = 1; j <= IncomeColumns; ++j) v.Single(m.IncomeAmounts[i][j]), v.EndLine();
    for (int i = 1; i <= AmountRows; ++i)
        for (int j = 1; j <= AmountColumns; ++j) v.Single(m.ItemAmounts[i][j]), v.EndLine();
    for (int i = 1; i <= MaxItems; ++i) v.Text(m.ItemFreq[i]), v.EndLine();
    for (int i = 1; i <= MaxSavings; ++i)
        v.Text(m.SavingsCode[i]), v.Single(m.SavingsAmount[i]), v.EndLine();
    for (int i = 1; i <= MaxItems; ++i)
        for (int j = 1; j <= WeeksOfMonth; ++j) v.Integer(m.WeekTable[i][j]), v.EndLine();
    for (int i = 1; i <= MaxItems; ++i)
        for (int j = 1; j <= MonthsOfYear; ++j) v.Integer(m.DueMonths[i][j]), v.EndLine();
    for (int r = 1; r <= ArrearsRows; ++r)
        for (int c = 1; c <= ArrearsCols; ++c) v.Integer(m.ArrearsWeeks[r][c]), v.EndLine();
    for (int i = 1; i <= MaxItems; ++i) {
        v.Integer(m.ItemMarks[i]), v.EndLine();
        for (int k = 1; k <= NotesPerItem; ++k) v.Text(m.ItemNotes[i][k]), v.EndLine();
    }
    // Item 11 of the settings line is always written as 0 and thrown away when read.
    float reserved_zero = 0;
    v.Integer(m.DiskSetup), v.Integer(m.ItemCount), v.Integer(m.TimePayCount);
    v.Single(m.CheckingBalance), v.Single(m.CheckingAux), v.Single(m.CheckingCopy);
    v.Single(m.TotalSavings), v.Single(m.TotalReserve), v.Single(m.FreeSavings);
    v.Integer(m.ReservedInt1), v.Single(reserved_zero), v.Text(m.ReservedText);
    v.Integer(m.ReservedInt2), v.EndLine();
    v.Integer(m.SetupDone), v.Integer(m.IncomeSavingsDone), v.Integer(m.ReservedFlag), v.EndLine();
}

class FileWriter {
  public:
    // A double quote or a line end inside a text would end the item early when read and
    // shift every later item of the file; the screens never store one, and should one
    // get in anyway it is written as an apostrophe or a blank so the file stays readable.
    void Text(const std::string& text) {
        Separate();
        out_ += '"';
        for (char c : text) out_ += c == '"' ? '\'' : (c == '\r' || c == '\n') ? ' ' : c;
        out_ += '"';
    }
    void Single(float value) { Separate(), out_ += FormatSingle(value); }
    void Integer(std::int16_t value) { Separate(), out_ += std::to_string(value); }
    void EndLine() { out_ += "\r\n", line_started_ = false; }
    std::string Take() { return std::move(out_); }

  private:
    void Separate() {
        if (line_started_) out_ += ',';
        line_started_ = true;
    }
    std::string out_;
    bool line_started_ = false;
};

// Items are read regardless of lines, as the classic reader did.
class FileReader {
  public:
    explicit FileReader(std::string_view text) : items_(text) {}
    void Text(std::string& text) { text.assign(items_.ReadText()); }
    void Single(float& value) { value = items_.ReadSingle(); }
    void Integer(std::int16_t& value) { value = items_.ReadInteger(); }
    void EndLine() {}

  private:
    ItemReader items_;
};

// What tells one version of PURSFILE from another: a save renames a new file into place
// (another inode), and anything writing into the file changes its size or time.
std::array<std::int64_t, 4> StampOfDataFile() {
    struct stat st {};
    if (stat(DataFileName, &st) != 0) return {};
    return {static_cast<std::int64_t>(st.st_dev), static_cast<std::int64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Replacing a file that another program wrote after this one loaded would silently throw its
// work away; with the directory locked this never happens, but a copy of an older version or a
// program from elsewhere may not take the lock. A file that is gone holds nothing to lose.
void RefuseToReplaceAChangedFile() {
    if (DataFileStamp == std::array<std::int64_t, 4>{}) return;  // nothing loaded: a new file
    std::array<std::int64_t, 4> now = StampOfDataFile();
    if (now != std::array<std::int64_t, 4>{} && now != DataFileStamp)
        throw FatalError(ChangedDataFileMessage);
}

void WriteDataFileItself(const std::string& text, DirectorySync sync) {
    RefuseToReplaceAChangedFile();
    WriteFileSafely(DataFileName, text, sync);
    DataFileStamp = StampOfDataFile();
}

SavePrompts* installed_prompts = nullptr;

void AskForDisk(std::string_view prompt) {
    if (installed_prompts != nullptr) installed_prompts->AskForDisk(prompt);
}

void ShowSaveMessage(std::string_view text) {
    if (installed_prompts != nullptr) installed_prompts->Tell(text);
}

void ClearSaveRow() {
    if (installed_prompts != nullptr) installed_prompts->ClearMessage();
}

// A floppy drive is a directory of the data directory (or a link to one); without it
// the drive has no disk in it.
void WriteToDrive(const std::string& drive, const std::string& text) {
    struct stat st {};
    if (stat(drive.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw FatalError("Disk not ready");
    WriteFileSafely(drive + "/" + DataFileName, text);
}

void BeforeWriting() {
    if (installed_prompts != nullptr) installed_prompts->BeforeWriting();
}

void WriteFloppyBackup(const char* prompt, const std::string& drive, const std::string& text) {
    AskForDisk(prompt);
    ShowSaveMessage("Now Saving Backup Data");
    BeforeWriting();
    WriteToDrive(drive, text);
}

// The file and its copy in the same directory: one directory sync after both renames instead
// of one after each. The file is renamed complete before the copy is begun, and a failed copy
// still syncs the directory before its error is shown; a power cut before that one sync can at
// worst bring back the old file, which is complete too.
void SaveFileAndBackupCopy(const std::string& text) {
    WriteDataFileItself(text, DirectorySync::kLeftToCaller);
    try {
        WriteFileSafely(BackupFileName, text, DirectorySync::kLeftToCaller);
    } catch (const FatalError&) {
        try {
            SyncDirectoryOf(DataFileName);
        } catch (const FatalError&) {
            // The copy's own fault is the one to report.
        }
        throw;
    }
    SyncDirectoryOf(DataFileName);
}

}  // namespace

void InstallSavePrompts(SavePrompts* prompts) {
    installed_prompts = prompts;
}

std::string FormatDataFile(const BudgetModel& model) {
    FileWriter writer;
    VisitDataFile(model, writer);
    return writer.Take();
}

void ParseDataFile(std::string_view text, BudgetModel& model) {
    FileReader reader(text);
    VisitDataFile(model, reader);
}

void LoadDataFile() {
    // Taken before the read: a file replaced in between then counts as changed at the save.
    std::array<std::int64_t, 4> stamp = StampOfDataFile();
    std::string text = ReadWholeFile(DataFileName);
    // Read into a copy so that a file that ends early leaves the working copy whole.
    BudgetModel loaded = Model;
    ParseDataFile(text, loaded);
    Model = std::move(loaded);
    DataFileStamp = stamp;
}

namespace {

// The faults that freeing space, removing the write protection or putting the disk in mends.
bool UserCanMend(const FatalError& error) {
    const std::string message = error.what();
    return message == "Disk full" || message == "Permission denied" || message == "Disk not ready";
}

void SaveOnce() {
    BeforeWriting();
    std::string text = FormatDataFile(Model);
    if (DiskSetup == 4) {
        SaveFileAndBackupCopy(text);
    } else {
        // A copy on a drive goes to another directory, so each file syncs its own.
        WriteDataFileItself(text, DirectorySync::kAfterRename);
        switch (DiskSetup) {
            case 1:
                WriteFloppyBackup("Place back-up disk in Drive A, then press SHIFT D.", DriveA,
                                  text);
                AskForDisk("Place program disk in Drive A, then press SHIFT D.");
                ClearSaveRow();
                break;
            case 5:
                WriteFloppyBackup("Place back-up disk in Drive A, then press SHIFT D.", DriveA,
                                  text);
                break;
            case 2:
                WriteFloppyBackup("Place back-up disk in Drive B, then press SHIFT D.", DriveB,
                                  text);
                break;
            default:  // 3 and anything else: no backup copy
                break;
        }
    }
    if (installed_prompts != nullptr) installed_prompts->Finish();
}

}  // namespace

// The user's typed work is in Model until the program ends, so a save that can be mended is
// offered again rather than lost; the safe write keeps the last good file whole meanwhile.
void SaveDataFile() {
    WriteWithRetryOffer(SaveOnce);
}

void WriteWithRetryOffer(const std::function<void()>& write) {
    for (;;) {
        try {
            write();
            return;
        } catch (const AnsweredFatalError&) {
            throw;
        } catch (const FatalError& error) {
            if (installed_prompts == nullptr || !UserCanMend(error)) throw;
            if (!installed_prompts->OfferRetry(error.what()))
                throw AnsweredFatalError(error.what());
        }
    }
}

void RemoveLeftoverSaveFiles() {
    const std::string saved[] = {DataFileName, BackupFileName, DriveA + "/" + DataFileName,
                                 DriveB + "/" + DataFileName};
    for (const std::string& path : saved) RemoveLeftoverTemporaryFiles(path);
}

}  // namespace purs
