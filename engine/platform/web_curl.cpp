/*
 * Carries requests over libcurl, loaded at run time by the first one. Submit and the abort calls
 * run on the main thread and leave work in the Hub's queues under a mutex; its worker takes them,
 * drives the transfers and queues finished answers, which TakeAnswers collects. A generation
 * number marks what a reset has made stale. Requests that find no curl are answered through Unsent
 * instead. Probe skips the Hub and blocks its caller on a handle of its own.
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
#include "engine/platform/shared_library.h"
#include "engine/platform/web_transport.h"

namespace engine {

namespace {

// curl is loaded by the first request rather than linked: it brings two dozen libraries (TLS,
// Kerberos, LDAP...) whose loading cost every start, and most runs never ask the network.
#define PLATTERLY_CURL_FUNCTIONS(F) \
    F(global_init)                  \
    F(easy_init)                    \
    F(easy_setopt)                  \
    F(easy_getinfo)                 \
    F(easy_perform)                 \
    F(easy_cleanup)                 \
    F(easy_strerror)                \
    F(multi_init)                   \
    F(multi_cleanup)                \
    F(multi_add_handle)             \
    F(multi_remove_handle)          \
    F(multi_perform)                \
    F(multi_info_read)              \
    F(multi_poll)                   \
    F(multi_wakeup)

// The header's declarations give the types; nothing is linked.
struct Curl {
// decltype does not evaluate its operand, so naming the function here takes its type without
// making the linker look for it.
#define PLATTERLY_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
    PLATTERLY_CURL_FUNCTIONS(PLATTERLY_CURL_MEMBER)
#undef PLATTERLY_CURL_MEMBER
};

// Debian's two builds of the same library, either will do.
const std::vector<std::string> kCurlFiles = {"libcurl.so.4", "libcurl-gnutls.so.4"};

// Main thread state, apart from `curl` once it is ready. `tried` stops a failed load from being
// repeated by later requests, and `error`, not `ready`, decides whether a request may go out.
struct Library {
    std::vector<std::string> files = kCurlFiles;
    bool tried = false;
    bool ready = false;  // `curl` is filled in; it never changes after, the worker reads it
    Curl curl;
    std::string error;
};

Library& Lib() {
    static Library library;
    return library;
}

// Fills `out` from the first of `files` that loads and has every function; else says why
// each did not.
bool Open(const std::vector<std::string>& files, Curl& out, std::string& why) {
#define PLATTERLY_CURL_NAME(name) "curl_" #name,
    // Made from the same list as the members, so names, addresses and members share one order:
    // global_init takes at[0], easy_init at[1].
    static const std::vector<const char*> names = {PLATTERLY_CURL_FUNCTIONS(PLATTERLY_CURL_NAME)};
#undef PLATTERLY_CURL_NAME
    std::vector<void*> at;
    if (!SharedLibrary::Open(files, names, at, why)) return false;
    size_t i = 0;
#define PLATTERLY_CURL_TAKE(name) out.name = reinterpret_cast<decltype(out.name)>(at[i++]);
    PLATTERLY_CURL_FUNCTIONS(PLATTERLY_CURL_TAKE)
#undef PLATTERLY_CURL_TAKE
    return true;
}

// curl's functions, loaded on the first call; null, with the reason in `why`, when no file
// of the library loads. Main thread only.
const Curl* TheCurl(std::string& why) {
    Library& l = Lib();
    if (!l.tried) {
        l.tried = true;
        // Filled apart from l.curl: after SetLibraryFiles a load may succeed again, and the table
        // the worker is reading must stay as it is. For the same reason global_init runs just
        // once, before a worker exists.
        Curl curl;
        if (!Open(l.files, curl, l.error)) {
            l.error = Str("cannot load curl, which web requests need (", l.error, ")");
        } else if (!l.ready) {
            curl.global_init(CURL_GLOBAL_DEFAULT);
            l.curl = curl;
            l.ready = true;
        }
    }
    if (!l.error.empty()) {
        why = l.error;
        return nullptr;
    }
    return &l.curl;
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

void CommonOptions(const Curl& c, CURL* easy, const std::string& url, long timeoutMs, char* errorBuffer) {
    c.easy_setopt(easy, CURLOPT_NOPROXY, NoProxy().c_str());
    c.easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Keeps curl from using signals for timeouts, which does not suit a process with several
    // threads.
    c.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    c.easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    c.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    c.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Refusal sees just the first address; this holds redirects to the same two schemes.
    c.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    c.easy_setopt(easy, CURLOPT_USERAGENT, WebTransport::kUserAgent);
    c.easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    errorBuffer[0] = 0;
}

std::string CurlError(const Curl& c, CURLcode code, const char* buffer) {
    return buffer && *buffer ? std::string(buffer) : std::string(c.easy_strerror(code));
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

// Returning a count other than n makes curl end the transfer with a write error. kMaxBody is
// 4194304 bytes: a body of exactly that passes, one byte more sets tooLarge, which Answer reports
// ahead of curl's error.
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

// Must run before Stop, which frees the handle the status is read from. It moves the body out, so
// a Transfer can be finished once.
WebResponse Finish(const Curl& c, Transfer& t, CURLcode code) {
    long status = 0;
    c.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    return WebTransport::Answer(t.request, status, std::move(t.body),
                                code == CURLE_OK ? std::string() : CurlError(c, code, t.error), t.tooLarge);
}

// One worker thread drives every transfer through a curl multi handle; the main loop talks
// to it through queues and wakes it up.
class Hub {
public:
    explicit Hub(const Curl& curl) : c_(curl) {
        multi_ = c_.multi_init();
        worker_ = std::thread([this] { Run(); });
    }
    // The wakeup ends a poll that could last a second. Run stops its active transfers before join
    // returns, so the multi handle has no easy handles left when it is cleaned up.
    ~Hub() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        c_.multi_wakeup(multi_);
        worker_.join();
        c_.multi_cleanup(multi_);
    }

    void Submit(std::unique_ptr<Transfer> t) {
        {
            std::lock_guard lock(mutex_);
            t->generation = generation_;
            incoming_.push_back(std::move(t));
        }
        c_.multi_wakeup(multi_);
    }
    // Covers a request at each stage: a ready answer is removed here, while a queued or running
    // one is stopped by the worker, which takes incoming_ and aborts_ under one lock and applies
    // the aborts after the adds.
    void Abort(int id) {
        {
            std::lock_guard lock(mutex_);
            aborts_.push_back(id);
            answers_.erase(std::remove_if(answers_.begin(), answers_.end(),
                                          [id](const WebAnswer& a) { return a.id == id; }),
                           answers_.end());
        }
        c_.multi_wakeup(multi_);
    }
    void AbortAll() {
        {
            std::lock_guard lock(mutex_);
            // Running transfers belong to the worker, so they are not touched here: those stamped
            // 0 no longer match once this is 1, and the worker drops them on its next turn.
            ++generation_;
            incoming_.clear();
            answers_.clear();
        }
        c_.multi_wakeup(multi_);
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
        // Seen by this thread alone, hence no lock. The pointers keep each Transfer in place as
        // the vector shifts, since curl holds the addresses of the object and its error buffer.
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
                                                              std::count(aborts.begin(), aborts.end(), t->request.id);
                                            if (drop) Stop(*t);
                                            return drop;
                                        }),
                         active.end());

            int running = 0;
            c_.multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = c_.multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(active.begin(), active.end(), [&](const std::unique_ptr<Transfer>& t) {
                    return t->easy == msg->easy_handle;
                });
                if (it == active.end()) continue;
                Transfer& t = **it;
                // `msg` is read before Stop, because removing the handle from the multi makes
                // `msg` invalid.
                WebResponse response = Finish(c_, t, msg->data.result);
                {
                    std::lock_guard lock(mutex_);
                    // After a reset nobody waits for it; a cancelled one is skipped on delivery.
                    if (t.generation == generation_) answers_.push_back({t.request.id, std::move(response)});
                }
                Stop(t);
                active.erase(it);
            }
            // Sleeps without the lock until a socket is ready, a wakeup comes or a second passes.
            // A wakeup sent before the poll begins still ends it, so newly queued work does not
            // wait.
            c_.multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        for (auto& t : active) Stop(*t);
    }

    void Start(Transfer& t) {
        t.easy = c_.easy_init();
        CommonOptions(c_, t.easy, t.request.url, t.request.timeoutMs, t.error);
        c_.easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 1L);
        c_.easy_setopt(t.easy, CURLOPT_MAXREDIRS, 5L);
        c_.easy_setopt(t.easy, CURLOPT_ACCEPT_ENCODING, "");
        c_.easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, Collect);
        c_.easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
        c_.multi_add_handle(multi_, t.easy);
    }
    void Stop(Transfer& t) {
        c_.multi_remove_handle(multi_, t.easy);
        c_.easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    const Curl& c_;
    CURLM* multi_ = nullptr;
    // Guards stop_, generation_, incoming_, aborts_ and answers_. The worker drives multi_; while
    // it runs, the main thread uses that handle just for wakeups.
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

Hub& TheHub(const Curl& curl) {
    // TheCurl has built the Library by now, so at exit the Hub is destroyed first and its
    // destructor still has curl's functions to call.
    static Hub h(curl);
    hub = &h;
    return h;
}

// Requests that failed before reaching curl, answered with the hub's on the next frame.
// Main thread only.
std::deque<WebAnswer>& Unsent() {
    static std::deque<WebAnswer> unsent;
    return unsent;
}

// Probe reads no body: the first bytes of one mean the site answered.
size_t StopAtBody(char*, size_t, size_t, void*) {
    return 0;
}

}  // namespace

void WebTransport::SetLibraryFiles(std::vector<std::string> files) {
    Library& l = Lib();
    l.files = files.empty() ? kCurlFiles : std::move(files);
    // `ready` stays set: a new load that succeeds goes on using the curl already in place, while
    // one that fails makes requests fail.
    l.tried = false;
    l.error.clear();
}

void WebTransport::Submit(const WebTransfer& transfer) {
    std::string why;
    const Curl* curl = TheCurl(why);
    if (!curl) {
        Unsent().push_back({transfer.id, Answer(transfer, 0, {}, why, false)});
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->request = transfer;
    TheHub(*curl).Submit(std::move(t));
}

void WebTransport::Abort(int id) {
    auto& unsent = Unsent();
    unsent.erase(
        std::remove_if(unsent.begin(), unsent.end(), [id](const WebAnswer& a) { return a.id == id; }),
        unsent.end());
    if (hub) hub->Abort(id);
}

void WebTransport::AbortAll() {
    Unsent().clear();
    if (hub) hub->AbortAll();
}

std::deque<WebAnswer> WebTransport::TakeAnswers() {
    std::deque<WebAnswer> answers = std::exchange(Unsent(), {});
    if (hub)
        for (auto& a : hub->TakeAnswers()) answers.push_back(std::move(a));
    return answers;
}

bool WebTransport::HasAnswer(int id) {
    const auto& unsent = Unsent();
    return std::any_of(unsent.begin(), unsent.end(), [id](const WebAnswer& a) { return a.id == id; }) ||
           (hub && hub->HasAnswer(id));
}

bool WebTransport::Probe(const std::string& url, long timeoutMs, std::string& why) {
    const Curl* c = TheCurl(why);
    if (!c) return false;
    CURL* easy = c->easy_init();
    char error[CURL_ERROR_SIZE];
    CommonOptions(*c, easy, url, timeoutMs, error);
    c->easy_setopt(easy, CURLOPT_WRITEFUNCTION, StopAtBody);
    // Redirects are not followed here, so a 301 counts as the site's own answer.
    const CURLcode code = c->easy_perform(easy);
    long status = 0;
    c->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    c->easy_cleanup(easy);
    // A site that sends a body ends in the write error StopAtBody causes, so that error with
    // status 200 is an answer; one without a body ends in CURLE_OK. A timeout is neither.
    const bool answered = code == CURLE_OK || (code == CURLE_WRITE_ERROR && status > 0);
    if (!answered) {
        why = CurlError(*c, code, error);
        return false;
    }
    if (status < 200 || status > 399) {
        why = Str("answered HTTP ", status);
        return false;
    }
    return true;
}

}  // namespace engine
