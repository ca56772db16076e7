/*
 * Serves canned HTTP replies to a test from a background thread. The constructor binds a loopback
 * socket, learns its port and only then starts the thread, which takes connections one at a time
 * until stop_ is set. The destructor joins that thread before closing the sockets, so fd_ and
 * held_ are not used by two threads at once. A separate helper makes the URL of a port without a
 * listener.
 */
#include "tests/support/local_web_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace support {

namespace {

std::string Reply(const std::string& status, const std::string& type, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

LocalWebServer::LocalWebServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int yes = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 16) != 0)
        ADD_FAILURE() << "the test server cannot listen";
    socklen_t len = sizeof addr;
    // sin_port was left at 0, so bind let the kernel pick a free port; this reads it back for Url.
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

LocalWebServer::~LocalWebServer() {
    stop_ = true;
    thread_.join();
    for (int c : held_) close(c);
    close(fd_);
}

std::string LocalWebServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalWebServer::Serve() {
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // The 20 ms timeout brings an idle server back to stop_, so the destructor's join needs no
        // further connection to finish.
        if (poll(&p, 1, 20) <= 0) continue;
        const int c = accept(fd_, nullptr, nullptr);
        if (c < 0) continue;
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = read(c, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, size_t(n));
        }
        // Counted before the answer goes out, so a client that has its reply is already included
        // in requests().
        ++requests_;
        const size_t from = request.find(' ') + 1;
        // For "GET /json HTTP/1.1", from is 4 and the next space is at 9, which leaves "/json".
        const std::string path = request.substr(from, request.find(' ', from) - from);
        if (path == "/silent") {
            // Left open so the client keeps waiting instead of seeing the connection close; the
            // destructor closes it.
            held_.push_back(c);
            continue;
        }
        std::string answer;
        if (path == "/")
            answer = Reply("200 OK", "text/html", "ok");
        else if (path == "/json")
            answer = Reply("200 OK", "application/json",
                           R"({"country":"Testland","lat":1.5,"org":null,"tags":["a"]})");
        else if (path == "/text")
            answer = Reply("200 OK", "text/html", "<html>hello</html>");
        else if (path == "/moved")
            answer =
                "HTTP/1.1 302 Found\r\nLocation: /json\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        else
            answer = Reply("404 Not Found", "text/plain", "no such page");
        (void)!write(c, answer.data(), answer.size());
        close(c);
    }
}

std::string ClosedPortUrl() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The kernel picks a free port here too, but the socket never listens and is closed before the
    // URL is returned.
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
}

}  // namespace support
