// The first parallel printer as this program sees it: bytes and screen pages sent to it
// are gathered, and everything up to each form feed is printed as one job, so pages sent
// between two form feeds come out on one sheet.
#pragma once

#include <string>
#include <string_view>

#include "platform/print_server.h"
#include "term/screen.h"

namespace purs {

class PrinterPort {
  public:
    explicit PrinterPort(PrintServer& server) : server_(server) {}
    // Code page 437 bytes; a form feed (12) ends the sheet and submits it. Stops with
    // FatalError("Device timeout") when the print server refuses the job.
    void Send(std::string_view bytes);
    // The screen's 25 rows as text lines, trailing blanks dropped.
    void SendScreen(const Screen& screen);
    // Submits what is gathered, if it holds anything but blank lines.
    void Flush();
    // What is gathered for the next sheet, as UTF-8.
    const std::string& Pending() const { return pending_; }

  private:
    PrintServer& server_;
    std::string pending_;
    bool after_form_feed_ = false;
};

}  // namespace purs
