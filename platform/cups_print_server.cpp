/*
 * Counts the queues of a CUPS server and submits text to one of them, using a client library that
 * is opened at run time. The first call decides once whether a server is likely and the library
 * usable; after that, each count or submission opens its own connection and closes it again. A
 * missing library, an unreachable server or a refused job comes back as 0 or false, so callers
 * need no CUPS error handling. A build without the CUPS headers gets a class of the same name that
 * finds nothing.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/print_server.h"

#if __has_include(<cups/cups.h>)
#include <cups/cups.h>
// Only the header is needed to build the real class, for its types and constants; the library
// itself is looked up at run time.
#define PURS_HAVE_CUPS_HEADERS 1
#endif

namespace purs {

namespace {

// stat follows symbolic links, so a dangling link counts as missing, as does a path that may not
// be searched.
bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// Whether something answers on the loopback IPP port within a moment.
bool LoopbackPortAnswers(int port) {
    // Non-blocking, so that connect returns at once and the wait below sets the limit;
    // close-on-exec keeps the descriptor out of a program started by exec.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port must already lie in 1..65535, since the cast would silently wrap a larger one;
    // ServerMayBeThere sees to that.
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool answers = false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        answers = true;
    } else if (errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        // A writable socket only means that the attempt has ended, and a refused connection ends
        // it too. SO_ERROR tells the two apart; after 100 ms without an outcome the answer is no.
        answers = poll(&waiting, 1, 100) == 1 &&
                  getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    close(fd);
    return answers;
}

// The client library pulls in some thirty shared libraries (TLS, Kerberos, service
// discovery); loading them costs more than the rest of start-up. So the library is
// loaded only when a server may be there: one is named by the environment or a client
// configuration, the local server's socket exists, or the loopback IPP port answers.
[[maybe_unused]] bool ServerMayBeThere() {
    const char* named = std::getenv("CUPS_SERVER");
    // A server named here is taken at its word without a probe, as it may be remote; an empty
    // value counts as unset.
    if (named != nullptr && *named != '\0') return true;
    const char* home = std::getenv("HOME");
    if (home != nullptr && Exists(std::string(home) + "/.cups/client.conf")) return true;
    if (Exists("/etc/cups/client.conf")) return true;
    if (Exists("/run/cups/cups.sock") || Exists("/var/run/cups/cups.sock")) return true;
    const char* port = std::getenv("IPP_PORT");
    int number = port != nullptr ? std::atoi(port) : 0;
    // atoi gives 0 for text that is no number, so "abc" falls back to 631, as does 70000; 8631 is
    // used as given.
    return LoopbackPortAnswers(number > 0 && number < 65536 ? number : 631);
}

#ifdef PURS_HAVE_CUPS_HEADERS

// The client library's entry points, resolved at run time.
struct CupsLibrary {
    // decltype takes each signature from the header without referring to the function itself, so
    // calls are type-checked yet the program does not link against libcups.
    decltype(&::cupsServer) server = nullptr;
    decltype(&::ippPort) port = nullptr;
    decltype(&::httpConnect2) connect = nullptr;
    decltype(&::httpSetTimeout) set_timeout = nullptr;
    decltype(&::httpClose) close = nullptr;
    decltype(&::ippNewRequest) new_request = nullptr;
    decltype(&::ippAddString) add_string = nullptr;
    decltype(&::cupsDoRequest) do_request = nullptr;
    decltype(&::ippFindAttribute) find_attribute = nullptr;
    decltype(&::ippFindNextAttribute) find_next_attribute = nullptr;
    decltype(&::ippGetString) get_string = nullptr;
    decltype(&::ippDelete) delete_ipp = nullptr;
    decltype(&::cupsGetDefault2) get_default = nullptr;
    decltype(&::cupsCreateJob) create_job = nullptr;
    decltype(&::cupsStartDocument) start_document = nullptr;
    decltype(&::cupsWriteRequestData) write_data = nullptr;
    decltype(&::cupsFinishDocument) finish_document = nullptr;
};

// The target pointer supplies the type for the cast. Nothing checks that the name belongs to that
// type, so name and field must be kept in step by hand.
template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool LoadCups(CupsLibrary& cups) {
    // Kept loaded for the rest of the run: the TLS libraries behind it must not be unloaded.
    void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    // The chain stops at the first missing symbol, leaving later pointers null. The table may
    // therefore be used only after this returned true, which Ready enforces.
    return Resolve(library, "cupsServer", cups.server) && Resolve(library, "ippPort", cups.port) &&
           Resolve(library, "httpConnect2", cups.connect) &&
           Resolve(library, "httpSetTimeout", cups.set_timeout) &&
           Resolve(library, "httpClose", cups.close) &&
           Resolve(library, "ippNewRequest", cups.new_request) &&
           Resolve(library, "ippAddString", cups.add_string) &&
           Resolve(library, "cupsDoRequest", cups.do_request) &&
           Resolve(library, "ippFindAttribute", cups.find_attribute) &&
           Resolve(library, "ippFindNextAttribute", cups.find_next_attribute) &&
           Resolve(library, "ippGetString", cups.get_string) &&
           Resolve(library, "ippDelete", cups.delete_ipp) &&
           Resolve(library, "cupsGetDefault2", cups.get_default) &&
           Resolve(library, "cupsCreateJob", cups.create_job) &&
           Resolve(library, "cupsStartDocument", cups.start_document) &&
           Resolve(library, "cupsWriteRequestData", cups.write_data) &&
           Resolve(library, "cupsFinishDocument", cups.finish_document);
}

// Seconds a connection or a request may take before the printer counts as not answering.
constexpr int ConnectMilliseconds = 2000;
// In seconds, as httpSetTimeout expects, whereas httpConnect2 takes milliseconds.
constexpr double RequestSeconds = 10.0;

class CupsPrintServer : public PrintServer {
  public:
    // 0 stands both for a server without queues and for one that could not be reached.
    int DestinationCount() override {
        std::string first;
        return QueueNames(first);
    }

    // Submit has several early returns, so the connection is closed here, where each of them
    // passes.
    bool SubmitText(const std::string& text) override {
        http_t* http = Connect();
        if (http == nullptr) return false;
        bool printed = Submit(http, text);
        cups_.close(http);
        return printed;
    }

  private:
    // tried_ is set before the attempt, so a failure is remembered as well: a server that appears
    // later in the run is not noticed. The cheap probe comes first and spares the load when it
    // fails.
    bool Ready() {
        if (!tried_) {
            tried_ = true;
            loaded_ = ServerMayBeThere() && LoadCups(cups_);
        }
        return loaded_;
    }

    // Returns an open connection that the caller must close, or null. Ready has to come first,
    // because even the server name and port are fetched through loaded pointers.
    http_t* Connect() {
        if (!Ready()) return nullptr;
        http_t* http = cups_.connect(cups_.server(), cups_.port(), nullptr, AF_UNSPEC,
                                     HTTP_ENCRYPTION_IF_REQUESTED, 1, ConnectMilliseconds, nullptr);
        if (http != nullptr) cups_.set_timeout(http, RequestSeconds, nullptr, nullptr);
        return http;
    }

    // The number of queues (printers and classes) of the server, and the first one's name.
    int QueueNames(std::string& first) {
        http_t* http = Connect();
        if (http == nullptr) return 0;
        int count = CountQueues(http, first);
        cups_.close(http);
        return count;
    }

    int CountQueues(http_t* http, std::string& first) {
        // Asking for the names alone keeps the reply small; one name comes back per queue, so
        // counting names counts queues.
        ipp_t* request = cups_.new_request(IPP_OP_CUPS_GET_PRINTERS);
        cups_.add_string(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         nullptr, "printer-name");
        // cupsDoRequest frees the request itself, so only the response is left to delete here.
        ipp_t* response = cups_.do_request(http, request, "/");
        if (response == nullptr) return 0;
        int count = 0;
        for (ipp_attribute_t* name = cups_.find_attribute(response, "printer-name", IPP_TAG_NAME);
             name != nullptr;
             name = cups_.find_next_attribute(response, "printer-name", IPP_TAG_NAME)) {
            const char* text = cups_.get_string(name, 0, nullptr);
            // The text belongs to the response, so it is copied before the response is deleted. A
            // name without text still counts.
            if (count == 0 && text != nullptr) first = text;
            ++count;
        }
        cups_.delete_ipp(response);
        return count;
    }

    // The server's default destination, or its first queue when it names no default.
    std::string Destination(http_t* http) {
        const char* named = cups_.get_default(http);
        if (named != nullptr && *named != '\0') return named;
        std::string first;
        // The count is not needed: without a queue, first stays empty, and Submit takes that as
        // failure.
        CountQueues(http, first);
        return first;
    }

    // The steps must run in this order: the job number opens the document, the data follows on the
    // same connection, and finishing it brings the final status.
    bool Submit(http_t* http, const std::string& text) {
        std::string destination = Destination(http);
        if (destination.empty()) return false;
        int job = cups_.create_job(http, destination.c_str(), "PURSPREP", 0, nullptr);
        if (job <= 0) return false;
        // The last argument marks this as the job's only document, so the server does not wait for
        // more. Continue means that it is ready for the data.
        if (cups_.start_document(http, destination.c_str(), job, "page", CUPS_FORMAT_TEXT, 1) !=
            HTTP_STATUS_CONTINUE)
            return false;
        if (cups_.write_data(http, text.data(), text.size()) != HTTP_STATUS_CONTINUE) return false;
        // Statuses below the redirection range are the successful ones, including success with
        // ignored or substituted attributes.
        return cups_.finish_document(http, destination.c_str()) < IPP_STATUS_REDIRECTION_OTHER_SITE;
    }

    // Its pointers may be called only while loaded_ is true.
    CupsLibrary cups_;
    bool tried_ = false;
    bool loaded_ = false;
};

#else

// Built without the CUPS client headers: no printer is ever found.
class CupsPrintServer : public PrintServer {
  public:
    int DestinationCount() override { return 0; }
    bool SubmitText(const std::string&) override { return false; }
};

#endif

}  // namespace

// Costs nothing by itself: probing and loading wait for the first count or submission.
std::unique_ptr<PrintServer> MakeCupsPrintServer() {
    return std::make_unique<CupsPrintServer>();
}

}  // namespace purs
