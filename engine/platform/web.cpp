#include "engine/platform/web.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/json_text.h"

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr size_t kMaxBody = 4 << 20;
constexpr const char* kUserAgent = "Platterly";

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Why `url` is not asked at all; empty when it may be.
std::string Refusal(const std::string& url) {
    if (url.empty()) return "the address is empty";
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "the address holds a space or a control character";
    const size_t colon = url.find("://");
    std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return "only http and https addresses are asked";
    if (colon + 3 >= url.size() || url[colon + 3] == '/') return "the address has no host";
    return {};
}

long TimeoutMs(float seconds) {
    if (!(seconds > 0)) return long(Web::kDefaultTimeout * 1000);
    return std::max(1L, long(std::lround(std::min(seconds, 3600.0f) * 1000)));
}

// This machine is never reached through a proxy, whatever else the user's no_proxy lists.
const std::string& NoProxy() {
    static const std::string list = [] {
        std::string l = "localhost,127.0.0.1,::1";
        for (const char* name : {"no_proxy", "NO_PROXY"}) {
            const char* env = std::getenv(name);
            if (env && *env) return l + "," + env;
        }
        return l;
    }();
    return list;
}

void CommonOptions(CURL* easy, const std::string& url, long timeoutMs, char* errorBuffer) {
    curl_easy_setopt(easy, CURLOPT_NOPROXY, NoProxy().c_str());
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    errorBuffer[0] = 0;
}

std::string CurlError(CURLcode code, const char* buffer) {
    return buffer && *buffer ? std::string(buffer) : std::string(curl_easy_strerror(code));
}

// The worker's side of one request.
struct Transfer {
    int id = 0;
    unsigned generation = 0;
    std::string url;
    bool json = false;
    long timeoutMs = 0;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > kMaxBody) {
        t->tooLarge = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

WebResponse Finish(Transfer& t, CURLcode code) {
    WebResponse r;
    r.url = t.url;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    r.body = std::move(t.body);
    if (t.tooLarge) {
        r.error = Str(t.url, ": the answer is larger than ", kMaxBody, " bytes");
    } else if (code != CURLE_OK) {
        r.error = Str(t.url, ": ", CurlError(code, t.error));
    } else if (r.status < 200 || r.status > 299) {
        r.error = Str(t.url, ": answered HTTP ", r.status);
    } else if (t.json && !Json::accept(r.body)) {
        r.error = Str(t.url, ": the answer is not JSON");
    } else {
        r.ok = true;
    }
    return r;
}

struct Answer {
    int id;
    WebResponse response;
    bool refused = false;  // logged when it was refused
};

// One worker thread drives every transfer through a curl multi handle; the main loop talks
// to it through queues and wakes it up.
class Hub {
public:
    Hub() {
        GlobalInit();
        multi_ = curl_multi_init();
        worker_ = std::thread([this] { Run(); });
    }
    ~Hub() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        curl_multi_wakeup(multi_);
        worker_.join();
        curl_multi_cleanup(multi_);
    }

    void Submit(std::unique_ptr<Transfer> t) {
        {
            std::lock_guard lock(mutex_);
            t->generation = generation_;
            incoming_.push_back(std::move(t));
        }
        curl_multi_wakeup(multi_);
    }
    void Abort(int id) {
        {
            std::lock_guard lock(mutex_);
            aborts_.push_back(id);
            answers_.erase(std::remove_if(answers_.begin(), answers_.end(),
                                          [id](const Answer& a) { return a.id == id; }),
                           answers_.end());
        }
        curl_multi_wakeup(multi_);
    }
    // Everything started so far is dropped without an answer.
    void AbortAll() {
        {
            std::lock_guard lock(mutex_);
            ++generation_;
            incoming_.clear();
            answers_.clear();
        }
        curl_multi_wakeup(multi_);
    }
    std::deque<Answer> TakeAnswers() {
        std::lock_guard lock(mutex_);
        return std::exchange(answers_, {});
    }
    bool HasAnswer(int id) {
        std::lock_guard lock(mutex_);
        return std::any_of(answers_.begin(), answers_.end(), [id](const Answer& a) { return a.id == id; });
    }

private:
    void Run() {
        std::vector<std::unique_ptr<Transfer>> active;
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> adds;
            std::vector<int> aborts;
            unsigned generation;
            {
                std::lock_guard lock(mutex_);
                if (stop_) break;
                for (auto& t : incoming_) adds.push_back(std::move(t));
                incoming_.clear();
                aborts.swap(aborts_);
                generation = generation_;
            }
            for (auto& t : adds) {
                if (t->generation != generation) continue;
                Start(*t);
                active.push_back(std::move(t));
            }
            active.erase(std::remove_if(active.begin(), active.end(),
                                        [&](const std::unique_ptr<Transfer>& t) {
                                            const bool drop = t->generation != generation ||
                                                              std::count(aborts.begin(), aborts.end(), t->id);
                                            if (drop) Stop(*t);
                                            return drop;
                                        }),
                         active.end());

            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(active.begin(), active.end(), [&](const std::unique_ptr<Transfer>& t) {
                    return t->easy == msg->easy_handle;
                });
                if (it == active.end()) continue;
                Transfer& t = **it;
                WebResponse response = Finish(t, msg->data.result);
                {
                    std::lock_guard lock(mutex_);
                    // After a reset nobody waits for it; a cancelled one is skipped on delivery.
                    if (t.generation == generation_) answers_.push_back({t.id, std::move(response)});
                }
                Stop(t);
                active.erase(it);
            }
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        for (auto& t : active) Stop(*t);
    }

    void Start(Transfer& t) {
        t.easy = curl_easy_init();
        CommonOptions(t.easy, t.url, t.timeoutMs, t.error);
        curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(t.easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(t.easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
        curl_multi_add_handle(multi_, t.easy);
    }
    void Stop(Transfer& t) {
        curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    bool stop_ = false;
    unsigned generation_ = 0;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    std::vector<int> aborts_;
    std::deque<Answer> answers_;
    std::thread worker_;
};

Hub& TheHub() {
    static Hub hub;
    return hub;
}

// Main loop only: the callbacks of requests not yet delivered. Callbacks are made, run and
// destroyed on the main thread, whatever they hold.
struct Waiting {
    std::unordered_map<int, Web::Done> callbacks;
    std::vector<Answer> refused;  // answered at once, delivered with the next frame's answers
    bool hubStarted = false;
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
    std::vector<Answer> answers = std::exchange(w.refused, {});
    if (w.hubStarted)
        for (auto& a : TheHub().TakeAnswers()) answers.push_back(std::move(a));
    for (auto& a : answers) {
        auto it = w.callbacks.find(a.id);
        if (it == w.callbacks.end()) continue;  // cancelled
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

const bool kHooks = (World::AddPhaseHook(FramePhase::Input, Deliver), World::AddResetHook([] {
                         ProbeAnswer().reset();
                         Waiting& w = W();
                         w.callbacks.clear();
                         w.refused.clear();
                         if (w.hubStarted) TheHub().AbortAll();
                     }),
                     true);

int Start(const std::string& url, Web::Done done, float timeoutSeconds, bool json) {
    Waiting& w = W();
    const int id = NextId();
    w.callbacks[id] = std::move(done);
    const std::string why = Refusal(url);
    if (!why.empty()) {
        Log::Error(Str("web: refused \"", url, "\": ", why));
        WebResponse r;
        r.url = url;
        r.error = Str(url, ": ", why);
        w.refused.push_back({id, std::move(r), true});
        return id;
    }
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->url = url;
    t->json = json;
    t->timeoutMs = TimeoutMs(timeoutSeconds);
    w.hubStarted = true;
    TheHub().Submit(std::move(t));
    return id;
}

// Probe reads no body: the first bytes of one mean the site answered.
size_t StopAtBody(char*, size_t, size_t, void*) {
    return 0;
}

}  // namespace

void Web::SetProbeAnswer(bool reachable) {
    ProbeAnswer() = reachable;
}

bool Web::Probe(const std::string& url, float timeoutSeconds) {
    const std::string why = Refusal(url);
    if (!why.empty()) {
        Log::Error(Str("web: probe refused \"", url, "\": ", why));
        return false;
    }
    if (ProbeAnswer()) {
        if (!*ProbeAnswer()) Log::Warning(Str("web: probe ", url, ": the connection is set to off"));
        return *ProbeAnswer();
    }
    GlobalInit();
    CURL* easy = curl_easy_init();
    char error[CURL_ERROR_SIZE];
    CommonOptions(easy, url, TimeoutMs(timeoutSeconds), error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, StopAtBody);
    const CURLcode code = curl_easy_perform(easy);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(easy);
    const bool answered = code == CURLE_OK || (code == CURLE_WRITE_ERROR && status > 0);
    if (!answered) {
        Log::Warning(Str("web: probe ", url, ": ", CurlError(code, error)));
        return false;
    }
    if (status < 200 || status > 399) {
        Log::Warning(Str("web: probe ", url, ": answered HTTP ", status));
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
        std::remove_if(w.refused.begin(), w.refused.end(), [id](const Answer& a) { return a.id == id; }),
        w.refused.end());
    if (w.hubStarted) TheHub().Abort(id);
    return true;
}

int Web::pending() {
    return int(W().callbacks.size());
}

bool Web::WaitForAnswers(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Waiting& w = W();
    for (;;) {
        bool all = true;
        for (const auto& [id, done] : w.callbacks) {
            const bool refused = std::any_of(w.refused.begin(), w.refused.end(),
                                             [id = id](const Answer& a) { return a.id == id; });
            if (!refused && !(w.hubStarted && TheHub().HasAnswer(id))) {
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
