/*
 * Runs a loopback HTTP responder for client tests, on a port the kernel picks, handling one
 * connection at a time on its own thread. The constructor binds and listens, installs standing
 * replies keyed by the last path segment, and then starts the thread, which loops in Serve: it
 * accepts a connection, passes it to Handle and closes it. Handle reads the request head, parses
 * it into a Request, appends it to requests_ under mutex_, asks PickReply for an answer and writes
 * that answer in the form its kind selects. Test threads reach replies_, queued_ and requests_
 * only through methods that take the same mutex. The destructor ends the loop through the atomic
 * stop_ flag.
 */
#include "tests/net/FakeService.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <stdexcept>

namespace {

// Lowercases byte by byte. Passing each byte through unsigned char keeps std::tolower defined for
// bytes above 127, which would otherwise be negative chars.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Writes until every byte is out or send fails. MSG_NOSIGNAL makes a write to a connection the
// client already closed return an error instead of raising SIGPIPE, which would end the test
// process.
void SendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return; // the client gave up (a body over its limit): nothing more to do
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace

std::string FakeService::Request::Header(const std::string& name) const {
    std::string wanted = Lower(name) + ":";
    std::size_t start = head.find("\r\n");
    while (start != std::string::npos) {
        start += 2;
        std::size_t end = head.find("\r\n", start);
        if (end == std::string::npos || end == start) break;
        std::string line = head.substr(start, end - start);
        if (Lower(line).starts_with(wanted)) {
            std::string value = line.substr(wanted.size());
            while (!value.empty() && value.front() == ' ')
                value.erase(0, 1);
            return value;
        }
        // end points at the CRLF, and the loop head adds 2 to step past it.
        start = end;
    }
    return "";
}

// Requiring a CRLF before the name means only a name at the start of a line counts. So "cookie:"
// does not match inside "set-cookie:", and the request line never matches.
bool FakeService::Request::HasHeader(const std::string& name) const {
    return Lower(head).find("\r\n" + Lower(name) + ":") != std::string::npos;
}

FakeService::FakeService() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("fake service: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for a free ephemeral port, and getsockname below reads which one was
    // given.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0)
        throw std::runtime_error("fake service: cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);

    // These standing replies are keyed by the document name Handle extracts. Tests replace them
    // with SetReply or go around them with QueueReply.
    for (const char* document : {"cl_adduser.asp", "cl_addac.asp", "cl_deluser.asp", "cl_send.asp"})
        replies_[document] = Body("VOSTRANE.NET:0");
    replies_["cl_recv.asp"] = Body("");
    replies_["edit_recomp.asp"] = Body("OK");
    // Started last, once the listener and the reply table exist, because Serve uses both from the
    // new thread.
    thread_ = std::thread([this] { Serve(); });
}

// Serve polls with a 20 ms timeout and checks stop_ on each turn, so join returns soon after the
// flag is set unless a connection is being handled. The listener is closed only after join, so the
// thread never polls a closed descriptor.
FakeService::~FakeService() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

std::string FakeService::BaseUrl() const {
    return "http://" + HostPort() + "/svc/";
}

void FakeService::SetReply(const std::string& document, const Reply& reply) {
    std::lock_guard lock(mutex_);
    replies_[document] = reply;
}

void FakeService::QueueReply(const Reply& reply) {
    std::lock_guard lock(mutex_);
    queued_.push_back(reply);
}

std::vector<FakeService::Request> FakeService::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Filters a snapshot that Requests takes under the lock, so the loop itself runs unlocked.
std::vector<FakeService::Request> FakeService::RequestsFor(const std::string& document) const {
    std::vector<Request> found;
    for (const Request& request : Requests())
        if (request.document == document) found.push_back(request);
    return found;
}

void FakeService::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

FakeService::Reply FakeService::Body(const std::string& body) {
    Reply reply;
    reply.body = body;
    return reply;
}

FakeService::Reply FakeService::Status(const std::string& statusLine, const std::string& body) {
    Reply reply;
    reply.statusLine = statusLine;
    reply.body = body;
    return reply;
}

// A 302 with a Location header. It is sent as a Normal reply, so it also carries a Content-Length
// for its short body.
FakeService::Reply FakeService::Redirect(const std::string& location) {
    Reply reply = Status("HTTP/1.1 302 Found", "moved");
    reply.headers.push_back("Location: " + location);
    return reply;
}

FakeService::Reply FakeService::Closing() {
    Reply reply;
    reply.kind = Reply::Kind::CloseWithoutReply;
    return reply;
}

FakeService::Reply FakeService::CutShort(const std::string& body) {
    Reply reply = Body(body);
    reply.kind = Reply::Kind::CutShort;
    return reply;
}

FakeService::Reply FakeService::NoLength(const std::string& body) {
    Reply reply = Body(body);
    reply.kind = Reply::Kind::NoLength;
    return reply;
}

FakeService::Reply FakeService::Silent() {
    Reply reply;
    reply.kind = Reply::Kind::Silent;
    return reply;
}

FakeService::Reply FakeService::Reset() {
    Reply reply;
    reply.kind = Reply::Kind::Reset;
    return reply;
}

FakeService::Reply FakeService::NotHttp(const std::string& bytes) {
    Reply reply = Body(bytes);
    reply.kind = Reply::Kind::NotHttp;
    return reply;
}

int FakeService::UnusedPort() {
    // Bound for a moment to be given a free port, then closed without listening.
    int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("fake service: no free port");
    ::close(socket);
    // The port is read before the socket is closed. The caller gets a loopback port that nothing
    // listens on, where a connection attempt is refused.
    return ntohs(address.sin_port);
}

// A queued reply wins over the standing one whatever the document, and queued replies are used in
// the order they were queued. Without either, the answer is a Normal 404 reply.
FakeService::Reply FakeService::PickReply(const std::string& document) {
    std::lock_guard lock(mutex_);
    if (!queued_.empty()) {
        Reply reply = queued_.front();
        queued_.pop_front();
        return reply;
    }
    auto found = replies_.find(document);
    if (found != replies_.end()) return found->second;
    return Status("HTTP/1.1 404 Not Found", "not here");
}

// Connections are handled one after another on this thread, so a Silent or slow request delays the
// next accept. Connection numbers start at 1 and grow by one per accepted socket.
void FakeService::Serve() {
    int connection = 0;
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The short poll timeout is what lets the loop see stop_ while no client connects.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) continue;
        Handle(socket, ++connection);
        ::close(socket);
    }
}

// Reads until the blank line that ends the head arrives or five seconds pass. A peer that closes
// or fails first ends the exchange without being recorded.
void FakeService::Handle(int socket, int connection) {
    std::string head;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (head.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{socket, POLLIN, 0};
        // Polls in 50 ms steps so the deadline is checked even when nothing arrives.
        if (::poll(&readable, 1, 50) <= 0) continue;
        char buffer[4096];
        ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        head.append(buffer, static_cast<std::size_t>(n));
    }

    // The request is parsed from whatever head was read, even a partial one after the deadline.
    // Example: "GET /svc/cl_send.asp?id=1 HTTP/1.1" gives target "/svc/cl_send.asp?id=1", query
    // "?id=1" and document "cl_send.asp".
    Request request;
    request.head = head;
    request.connection = connection;
    request.requestLine = head.substr(0, head.find("\r\n"));
    std::size_t first = request.requestLine.find(' ');
    std::size_t last = request.requestLine.rfind(' ');
    if (first != std::string::npos && last > first)
        request.target = request.requestLine.substr(first + 1, last - first - 1);
    std::size_t question = request.target.find('?');
    std::string path = request.target.substr(0, question);
    if (question != std::string::npos) request.query = request.target.substr(question);
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole path becomes the
    // document.
    request.document = path.substr(path.rfind('/') + 1);
    {
        // Recorded before any reply is chosen, so even connections that are closed or reset
        // without a reply show up in Requests.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }

    Reply reply = PickReply(request.document);
    // Returning lets Serve close the socket with no bytes written.
    if (reply.kind == Reply::Kind::CloseWithoutReply) return;
    if (reply.kind == Reply::Kind::Reset) {
        // Closing with a zero linger time sends a reset instead of the usual end.
        const linger abort{1, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        // The close that Serve performs afterwards is what sends the reset.
        return;
    }
    if (reply.kind == Reply::Kind::NotHttp) {
        SendAll(socket, reply.body);
        ::shutdown(socket, SHUT_WR);
        return;
    }
    if (reply.kind == Reply::Kind::Silent) {
        // Until the client closes its end (or the service ends).
        char byte = 0;
        while (!stop_) {
            pollfd readable{socket, POLLIN, 0};
            // Only a closed or failed read ends the wait. Any bytes the client sends are read and
            // dropped.
            if (::poll(&readable, 1, 50) > 0 && ::recv(socket, &byte, 1, 0) <= 0) return;
        }
        return;
    }

    std::string out = reply.statusLine + "\r\n";
    // NoLength gets no Content-Length, so the client can find the body's end only from the close.
    if (reply.kind == Reply::Kind::Normal)
        out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    if (reply.kind == Reply::Kind::CutShort)
        out += "Content-Length: " + std::to_string(reply.body.size() + 50) + "\r\n";
    for (const std::string& header : reply.headers)
        out += header + "\r\n";
    // Every request gets its own connection. The header and the write shutdown that follows mark
    // the end of the exchange.
    out += "Connection: close\r\n\r\n";
    out += reply.body;
    SendAll(socket, out);
    ::shutdown(socket, SHUT_WR);
}
