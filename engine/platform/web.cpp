/*
 * Turns web requests into callbacks that run on the main loop. Start files the callback under a
 * fresh id, then either queues a refusal or passes the request to WebTransport; Deliver, hooked
 * into the input phase, matches finished answers to callbacks by id. An id without a callback was
 * cancelled or reset, so its late answer is dropped. The callback map and the refusals have no
 * lock and belong to the main thread. Probe stands apart and blocks its caller.
 */
#include "engine/platform/web.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <optional>
#include <nlohmann/json.hpp>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/config.h"
#include "engine/platform/json_text.h"
#include "engine/platform/web_transport.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Why `url` is not asked at all; empty when it may be.
std::string Refusal(const std::string& url) {
    if (url.empty()) return "the address is empty";
    // Read as unsigned, so bytes of 0x80 and up, such as UTF-8 letters, pass; as signed char they
    // would be negative and count as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "the address holds a space or a control character";
    const size_t colon = url.find("://");
    std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return "only http and https addresses are asked";
    if (colon + 3 >= url.size() || url[colon + 3] == '/') return "the address has no host";
    return {};
}

// Zero, negative and NaN seconds all fail the comparison and get the default, 10000 ms. Others are
// capped at an hour and rounded, 2.5 giving 2500. The floor of 1 matters because 0.0001 would
// round to 0, which curl takes as no limit.
long TimeoutMs(float seconds) {
    if (!(seconds > 0)) return long(Web::kDefaultTimeout * 1000);
    return std::max(1L, long(std::lround(std::min(seconds, 3600.0f) * 1000)));
}

}  // namespace

// The order of the checks picks the error: an oversized body also makes curl report a write error,
// so size comes first, and JSON is looked at only in a 2xx answer. Status and body are kept on
// failure.
WebResponse WebTransport::Answer(const WebTransfer& t, long status, std::string body, const std::string& failure,
                                 bool tooLarge) {
    WebResponse r;
    r.url = t.url;
    r.status = status;
    r.body = std::move(body);
    if (tooLarge) {
        r.error = Str(t.url, ": the answer is larger than ", kMaxBody, " bytes");
    } else if (!failure.empty()) {
        r.error = Str(t.url, ": ", failure);
    } else if (r.status < 200 || r.status > 299) {
        r.error = Str(t.url, ": answered HTTP ", r.status);
    } else if (t.json && !Json::accept(r.body)) {
        r.error = Str(t.url, ": the answer is not JSON");
    } else {
        r.ok = true;
    }
    return r;
}

namespace {

// Main loop only: the callbacks of requests not yet delivered. Callbacks are made, run and
// destroyed on the main thread, whatever they hold.
struct Waiting {
    std::unordered_map<int, Web::Done> callbacks;
    std::vector<WebAnswer> refused;  // answered at once, delivered with the next frame's answers
};

Waiting& W() {
    static Waiting w;
    return w;
}

int NextId() {
    static int id = 0;
    return ++id;
}

void Deliver() {
    Waiting& w = W();
    if (w.callbacks.empty()) return;
    std::vector<WebAnswer> answers = std::exchange(w.refused, {});
    for (auto& a : WebTransport::TakeAnswers()) answers.push_back(std::move(a));
    for (auto& a : answers) {
        auto it = w.callbacks.find(a.id);
        if (it == w.callbacks.end()) continue;  // cancelled
        // Taken out of the map before it runs, so a callback may start or cancel requests without
        // upsetting this entry, and cancelling its own id returns false.
        Web::Done done = std::move(it->second);
        w.callbacks.erase(it);
        if (!a.response.ok && !a.refused) Log::Warning(Str("web: ", a.response.error));
        if (done) done(a.response);
    }
}

std::optional<bool>& ProbeAnswer() {
    static std::optional<bool> answer;
    return answer;
}

// Registers both hooks during static initialisation; the comma expression just gives the constant
// a value. A reset does not restart the ids, so an answer from before it does not meet a newer
// callback.
const bool kHooks = (World::AddPhaseHook(FramePhase::Input, Deliver), World::AddResetHook([] {
                         ProbeAnswer().reset();
                         Waiting& w = W();
                         w.callbacks.clear();
                         w.refused.clear();
                         WebTransport::AbortAll();
                     }),
                     true);

int Start(const std::string& url, Web::Done done, float timeoutSeconds, bool json) {
    Waiting& w = W();
    const int id = NextId();
    // Filed before the address is checked, since Deliver finds a refused request's callback the
    // same way as an answered one's.
    w.callbacks[id] = std::move(done);
    const std::string why = Refusal(url);
    if (!why.empty()) {
        Log::Error(Str(Config::Origin(url), "web: refused \"", url, "\": ", why));
        WebResponse r;
        r.url = url;
        r.error = Str(url, ": ", why);
        w.refused.push_back({id, std::move(r), true});
        return id;
    }
    WebTransport::Submit({id, url, json, TimeoutMs(timeoutSeconds)});
    return id;
}

}  // namespace

void Web::SetProbeAnswer(bool reachable) {
    ProbeAnswer() = reachable;
}

bool Web::Probe(const std::string& url, float timeoutSeconds) {
    const std::string why = Refusal(url);
    if (!why.empty()) {
        Log::Error(Str(Config::Origin(url), "web: probe refused \"", url, "\": ", why));
        return false;
    }
    // Comes after the address check, so a malformed address fails even when the preset answer is
    // true.
    if (ProbeAnswer()) {
        if (!*ProbeAnswer()) Log::Warning(Str("web: probe ", url, ": the connection is set to off"));
        return *ProbeAnswer();
    }
    std::string failure;
    if (!WebTransport::Probe(url, TimeoutMs(timeoutSeconds), failure)) {
        Log::Warning(Str("web: probe ", url, ": ", failure));
        return false;
    }
    return true;
}

int Web::Get(const std::string& url, Done done, float timeoutSeconds) {
    return Start(url, std::move(done), timeoutSeconds, false);
}

int Web::GetJson(const std::string& url, Done done, float timeoutSeconds) {
    return Start(url, std::move(done), timeoutSeconds, true);
}

bool Web::Cancel(int id) {
    Waiting& w = W();
    if (!w.callbacks.erase(id)) return false;
    w.refused.erase(
        std::remove_if(w.refused.begin(), w.refused.end(), [id](const WebAnswer& a) { return a.id == id; }),
        w.refused.end());
    WebTransport::Abort(id);
    return true;
}

int Web::pending() {
    return int(W().callbacks.size());
}

bool Web::WaitForAnswers(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Waiting& w = W();
    // Answers are looked for before the clock, so zero seconds still gets one check, and having no
    // requests gives true. Nothing is delivered here; the callbacks wait for Deliver.
    for (;;) {
        bool all = true;
        for (const auto& [id, done] : w.callbacks) {
            const bool refused = std::any_of(w.refused.begin(), w.refused.end(),
                                             [id = id](const WebAnswer& a) { return a.id == id; });
            if (!refused && !WebTransport::HasAnswer(id)) {
                all = false;
                break;
            }
        }
        if (all) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool WebResponse::JsonMembers(std::map<std::string, std::string>& members, std::string* error) const {
    // An answer is outside input: the depth limit keeps a hostile one from overflowing the stack.
    Json doc;
    std::string why;
    if (!JsonText::Parse(body, false, doc, why) || !doc.is_object()) {
        if (error) *error = Str(url, ": the answer is not a JSON object");
        return false;
    }
    members.clear();
    for (const auto& [key, value] : doc.items())
        members[key] = value.is_string() ? value.get<std::string>() : value.is_null() ? "" : value.dump();
    return true;
}

bool WebResponse::JsonField(const std::string& pointer, std::string& out, std::string* error) const {
    Json doc;
    std::string why;
    if (!JsonText::Parse(body, false, doc, why)) {
        if (error) *error = Str(url, ": the answer is not JSON");
        return false;
    }
    // A missing member and a malformed pointer, such as "country" without its slash, both throw
    // and end as the same error, with `out` unchanged.
    try {
        const Json& value = doc.at(Json::json_pointer(pointer));
        out = value.is_string() ? value.get<std::string>() : value.is_null() ? "" : value.dump();
        return true;
    } catch (const Json::exception& e) {
        if (error) *error = Str(url, ": the answer has no ", pointer);
        return false;
    }
}

}  // namespace engine
