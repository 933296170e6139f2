#include "platform/printer_port.h"

#include "base/cp437.h"
#include "base/program_exit.h"

namespace purs {

namespace {

bool IsBlankCode(unsigned char code) {
    return code == ' ' || code == 0 || code == 0xFF;
}

bool HoldsPrint(const std::string& text) {
    return text.find_first_not_of(" \r\n") != std::string::npos;
}

}  // namespace

void PrinterPort::Send(std::string_view bytes) {
    for (char c : bytes) {
        auto code = static_cast<unsigned char>(c);
        // The line end sent with a form feed belongs to the sheet it ejected; carried over
        // it would open the next sheet with an empty line.
        if (after_form_feed_) {
            if (code == '\r') continue;
            after_form_feed_ = false;
            if (code == '\n') continue;
        }
        if (code == '\f') {
            Flush();
            after_form_feed_ = true;
        } else if (code < 0x80) {
            pending_ += c;  // text and printer controls pass unchanged
        } else {
            AppendUtf8(pending_, Cp437ToUnicode(code));
        }
    }
}

void PrinterPort::SendScreen(const Screen& screen) {
    after_form_feed_ = false;
    for (int row = 1; row <= Screen::Rows; ++row) {
        int last = Screen::Cols;
        while (last > 0 && IsBlankCode(screen.At(row, last).code)) --last;
        for (int col = 1; col <= last; ++col) {
            unsigned char code = screen.At(row, col).code;
            AppendUtf8(pending_, IsBlankCode(code) ? U' ' : Cp437ToUnicode(code));
        }
        pending_ += '\n';
    }
}

void PrinterPort::Flush() {
    // A sheet of nothing but empty lines is not worth a job: nothing was printed on it.
    std::string sheet;
    sheet.swap(pending_);
    if (HoldsPrint(sheet) && !server_.SubmitText(sheet)) throw FatalError("Device timeout");
}

}  // namespace purs
