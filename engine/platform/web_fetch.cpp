// The browser's fetch carries the web requests: its answers come between frames on the one
// thread the page has, so nothing is locked.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/platform/web_transport.h"

namespace engine {

namespace {

struct Active {
    WebTransfer request;
    emscripten_fetch_t* fetch = nullptr;
};

std::unordered_map<int, Active>& Running() {
    static std::unordered_map<int, Active> running;
    return running;
}

std::deque<WebAnswer>& Answers() {
    static std::deque<WebAnswer> answers;
    return answers;
}

// Success and failure alike: a status outside 2xx is an answer the checks name.
void Done(emscripten_fetch_t* fetch) {
    const int id = int(reinterpret_cast<intptr_t>(fetch->userData));
    auto it = Running().find(id);
    if (it == Running().end()) return;  // aborted: whoever closed it owns it
    const WebTransfer request = it->second.request;
    Running().erase(it);
    const bool tooLarge = fetch->numBytes > WebTransport::kMaxBody;
    std::string body = tooLarge || !fetch->data ? std::string() : std::string(fetch->data, size_t(fetch->numBytes));
    // The browser tells no reason for a refused or cross-origin request; its status is 0.
    const std::string failure = fetch->status == 0 ? "no answer (offline, refused or not allowed cross-origin)" : "";
    Answers().push_back({id, WebTransport::Answer(request, fetch->status, std::move(body), failure, tooLarge)});
    emscripten_fetch_close(fetch);
}

void Close(Active& a) {
    emscripten_fetch_t* fetch = a.fetch;
    a.fetch = nullptr;
    if (fetch) emscripten_fetch_close(fetch);
}

EM_JS(int, BrowserOnline, (), { return navigator.onLine ? 1 : 0; });

}  // namespace

void WebTransport::Submit(const WebTransfer& transfer) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(transfer.timeoutMs);
    attr.onsuccess = Done;
    attr.onerror = Done;
    attr.userData = reinterpret_cast<void*>(intptr_t(transfer.id));
    Running()[transfer.id] = {transfer, nullptr};
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, transfer.url.c_str());
    auto it = Running().find(transfer.id);
    if (it != Running().end()) it->second.fetch = fetch;
}

void WebTransport::Abort(int id) {
    auto it = Running().find(id);
    if (it != Running().end()) {
        Active a = it->second;
        Running().erase(it);
        Close(a);
    }
    auto& answers = Answers();
    for (auto a = answers.begin(); a != answers.end();) a = a->id == id ? answers.erase(a) : a + 1;
}

void WebTransport::AbortAll() {
    auto running = std::exchange(Running(), {});
    for (auto& [id, a] : running) Close(a);
    Answers().clear();
}

std::deque<WebAnswer> WebTransport::TakeAnswers() {
    return std::exchange(Answers(), {});
}

bool WebTransport::HasAnswer(int id) {
    for (const auto& a : Answers())
        if (a.id == id) return true;
    return false;
}

// The page cannot wait for an answer without stopping the game, and another site rarely
// answers a page at all; whether the browser is online is what the game wants to know.
bool WebTransport::Probe(const std::string& url, long, std::string& why) {
    if (BrowserOnline()) return true;
    why = "the browser is offline";
    return false;
}

}  // namespace engine
