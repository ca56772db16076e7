/*
 * Carries web requests over libcurl. Submit wraps a request in a Transfer and queues it in the
 * Hub, whose worker thread starts it, drives it together with the others and queues the finished
 * WebAnswer for TakeAnswers. The mutex guards the queues, the stop flag and the generation; the
 * easy handles of queued requests belong to the worker alone, and other threads only wake its
 * multi handle. Abort names one id, while AbortAll raises the generation so that older transfers
 * count as stale. Probe bypasses the Hub and blocks on its own handle.
 */
#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/web_transport.h"

namespace engine {

namespace {

// Reached from both the Hub and Probe, whichever comes first; curl's global setup must be done
// before other curl calls.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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
    // Keeps curl from using signals for its timeouts, which does not suit a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Curl's own connect limit is 300 seconds and would cut a longer timeout short.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The address check in Web sees only the first address, so curl has to hold redirects to the
    // same schemes.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, WebTransport::kUserAgent);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    // Curl may fail without writing a message; the empty string then lets CurlError fall back to
    // the general text for the code. Probe passes a buffer it has not initialized.
    errorBuffer[0] = 0;
}

std::string CurlError(CURLcode code, const char* buffer) {
    return buffer && *buffer ? std::string(buffer) : std::string(curl_easy_strerror(code));
}

// The worker's side of one request.
struct Transfer {
    WebTransfer request;
    unsigned generation = 0;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
};

// Called by curl for each piece of the body. Returning less than it was given makes curl end the
// transfer with a write error; tooLarge tells Answer the real cause. A body of exactly kMaxBody
// bytes still passes.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > WebTransport::kMaxBody) {
        t->tooLarge = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

// Must run before Stop, because the status is read from the easy handle. It moves the body out of
// the transfer.
WebResponse Finish(Transfer& t, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    return WebTransport::Answer(t.request, status, std::move(t.body),
                                code == CURLE_OK ? std::string() : CurlError(code, t.error), t.tooLarge);
}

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
        // Without the wakeup the join could wait out the worker's poll. The multi handle goes
        // last, after Run has removed the transfers still active.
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
            // Covers a request that has already finished; the queued id covers one that is waiting
            // or running.
            answers_.erase(std::remove_if(answers_.begin(), answers_.end(),
                                          [id](const WebAnswer& a) { return a.id == id; }),
                           answers_.end());
        }
        curl_multi_wakeup(multi_);
    }
    void AbortAll() {
        {
            std::lock_guard lock(mutex_);
            // Running transfers belong to the worker, so they are only made stale here. The worker
            // drops them on its next pass, and one that finishes before that fails the generation
            // check and leaves no answer.
            ++generation_;
            incoming_.clear();
            answers_.clear();
        }
        curl_multi_wakeup(multi_);
    }
    std::deque<WebAnswer> TakeAnswers() {
        std::lock_guard lock(mutex_);
        return std::exchange(answers_, {});
    }
    bool HasAnswer(int id) {
        std::lock_guard lock(mutex_);
        return std::any_of(answers_.begin(), answers_.end(), [id](const WebAnswer& a) { return a.id == id; });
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
                // The queues are emptied under one short lock, so the main loop does not wait
                // while curl works.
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
            // Runs after the additions, so a request submitted and aborted between two passes is
            // found and dropped here.
            active.erase(std::remove_if(active.begin(), active.end(),
                                        [&](const std::unique_ptr<Transfer>& t) {
                                            const bool drop = t->generation != generation ||
                                                              std::count(aborts.begin(), aborts.end(), t->request.id);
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
                    if (t.generation == generation_) answers_.push_back({t.request.id, std::move(response)});
                }
                // Comes after the result was read, since removing the handle invalidates msg.
                Stop(t);
                active.erase(it);
            }
            // Sleeps until there is network activity, a curl timer is due, a wakeup comes or a
            // second passes. A wakeup sent while the worker was busy ends the next poll at once,
            // so newly queued work is not left waiting.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        for (auto& t : active) Stop(*t);
    }

    void Start(Transfer& t) {
        t.easy = curl_easy_init();
        CommonOptions(t.easy, t.request.url, t.request.timeoutMs, t.error);
        curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(t.easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(t.easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, Collect);
        // Curl keeps this pointer and the one to the error buffer. Transfers are held by
        // unique_ptr so that their addresses stay put when the lists grow or shrink.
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
    std::deque<WebAnswer> answers_;
    std::thread worker_;
};

// Started by the first request: a game that never asks the network runs no worker.
Hub* hub = nullptr;

Hub& TheHub() {
    static Hub h;
    hub = &h;
    return h;
}

// Probe reads no body: the first bytes of one mean the site answered.
size_t StopAtBody(char*, size_t, size_t, void*) {
    return 0;
}

}  // namespace

void WebTransport::Submit(const WebTransfer& transfer) {
    auto t = std::make_unique<Transfer>();
    t->request = transfer;
    TheHub().Submit(std::move(t));
}

void WebTransport::Abort(int id) {
    if (hub) hub->Abort(id);
}

void WebTransport::AbortAll() {
    // Null until the first Submit, so a World reset does not start a worker just to abort nothing.
    if (hub) hub->AbortAll();
}

std::deque<WebAnswer> WebTransport::TakeAnswers() {
    return hub ? hub->TakeAnswers() : std::deque<WebAnswer>{};
}

bool WebTransport::HasAnswer(int id) {
    return hub && hub->HasAnswer(id);
}

bool WebTransport::Probe(const std::string& url, long timeoutMs, std::string& why) {
    GlobalInit();
    CURL* easy = curl_easy_init();
    char error[CURL_ERROR_SIZE];
    CommonOptions(easy, url, timeoutMs, error);
    // Redirects are not followed here, so a 3xx is itself the answer and counts as reachable.
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, StopAtBody);
    const CURLcode code = curl_easy_perform(easy);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(easy);
    // StopAtBody turns any body into a write error, so that code together with a status means the
    // site answered. A 204 without a body ends with CURLE_OK instead.
    const bool answered = code == CURLE_OK || (code == CURLE_WRITE_ERROR && status > 0);
    if (!answered) {
        why = CurlError(code, error);
        return false;
    }
    if (status < 200 || status > 399) {
        why = Str("answered HTTP ", status);
        return false;
    }
    return true;
}

}  // namespace engine
