#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace support {

// A tiny web server on 127.0.0.1 for one test. Answers by path:
//   /         200, "ok"                 /json     200, a JSON object
//   /text     200, plain text           /missing  404 (so does any other path)
//   /moved    302 to /json              /silent   takes the request and never answers
class LocalWebServer {
public:
    LocalWebServer();
    ~LocalWebServer();
    LocalWebServer(const LocalWebServer&) = delete;
    LocalWebServer& operator=(const LocalWebServer&) = delete;

    std::string Url(const std::string& path = "/") const;
    int requests() const { return requests_; }

private:
    void Serve();

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::vector<int> held_;
    std::thread thread_;
};

// An address on 127.0.0.1 where nobody listens: the connection is refused at once.
std::string ClosedPortUrl();

}  // namespace support
