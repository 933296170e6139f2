// The print server the printer port hands its pages to: on Linux the local CUPS server,
// in tests a recorder.
#pragma once

#include <memory>
#include <string>

namespace purs {

class PrintServer {
  public:
    virtual ~PrintServer() = default;
    // How many print destinations the server offers; 0 when there is no server.
    virtual int DestinationCount() = 0;
    // Prints UTF-8 text as one job on the default destination; false when it was refused
    // or could not be handed over.
    virtual bool SubmitText(const std::string& text) = 0;
};

// The local CUPS server, reached through the CUPS client library when that is present.
std::unique_ptr<PrintServer> MakeCupsPrintServer();

}  // namespace purs
