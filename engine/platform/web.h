#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

// The answer to a web request, as the game's main loop receives it.
struct WebResponse {
    std::string url;
    long status = 0;    // the HTTP status, 0 when no answer came
    std::string body;   // the answer's text
    std::string error;  // why the request failed; names the address
    bool ok = false;    // a 2xx answer (and, for GetJson, a JSON one)

    // The top-level members of a JSON object answer as text: strings as they are, numbers
    // and true/false as written, null as empty, arrays and objects as their JSON. False,
    // with `error` naming the address, when the body is not a JSON object.
    bool JsonMembers(std::map<std::string, std::string>& members, std::string* error = nullptr) const;
    // One value by JSON pointer ("/country", "/items/0/name"), as JsonMembers gives it.
    bool JsonField(const std::string& pointer, std::string& out, std::string* error = nullptr) const;
};

// Web requests over http and https. The asynchronous ones run off the main loop and hand
// their answer back on it, in the input phase of a frame, so the game sees no threads.
class Web {
public:
    using Done = std::function<void(const WebResponse&)>;
    static constexpr float kDefaultTimeout = 10;

    // Blocks until `url` answers or `timeoutSeconds` pass: true only for a 2xx or 3xx answer.
    static bool Probe(const std::string& url, float timeoutSeconds);
    // Every Probe answers `reachable` without asking the network, as a play or a test
    // standing in for the phone's connection wants (`internet on`); until a World reset.
    static void SetProbeAnswer(bool reachable);

    // Starts a GET; `done` runs on a later frame with the answer, unless cancelled or the
    // World is reset first. Returns the request's id (never 0), or 0 when the address is
    // refused at once, in which case `done` still runs on the next frame.
    static int Get(const std::string& url, Done done, float timeoutSeconds = kDefaultTimeout);
    // As Get, and an answer that is not JSON is a failure.
    static int GetJson(const std::string& url, Done done, float timeoutSeconds = kDefaultTimeout);
    // Drops the request: its callback never runs. False when it is unknown or already done.
    static bool Cancel(int id);
    // Requests started and not yet delivered.
    static int pending();
    // Waits up to `seconds` of wall time until every request's answer is waiting for the
    // main loop; false when some are still out. For tests.
    static bool WaitForAnswers(double seconds);
};

}  // namespace engine
