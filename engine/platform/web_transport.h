#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/platform/web.h"

namespace engine {

// How Web's requests cross the network: curl on a worker thread on the desktop, the browser's
// fetch on the web. Web keeps the callbacks and delivers the answers on the main loop.
struct WebTransfer {
    int id = 0;
    std::string url;
    bool json = false;
    long timeoutMs = 0;
};

struct WebAnswer {
    int id = 0;
    WebResponse response;
    bool refused = false;  // logged when it was refused
};

class WebTransport {
public:
    static constexpr size_t kMaxBody = 4 << 20;
    static constexpr const char* kUserAgent = "Platterly";

    static void Submit(const WebTransfer& transfer);
    static void Abort(int id);
    // Everything started so far is dropped without an answer.
    static void AbortAll();
    static std::deque<WebAnswer> TakeAnswers();
    static bool HasAnswer(int id);
    // True when `url` answered with a 2xx or 3xx; otherwise false with the reason in `why`.
    static bool Probe(const std::string& url, long timeoutMs, std::string& why);
    // The desktop's curl is loaded by the first request, from the first of these files that
    // loads; empty means the system's own. For tests: the next request looks afresh, and a
    // library already loaded stays in use when one of the files still loads.
    static void SetLibraryFiles(std::vector<std::string> files);

    // The answer as Web hands it on, from what the transport saw; `failure` is the transport's
    // own error, empty when an answer came.
    static WebResponse Answer(const WebTransfer& t, long status, std::string body, const std::string& failure,
                              bool tooLarge);
};

}  // namespace engine
