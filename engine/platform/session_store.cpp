#include "engine/platform/session_store.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/world.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#endif

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__

// Other pages of the same site share the tab's storage; the game's keys carry its name.
constexpr const char* kPrefix = "platterly.";

// Session storage throws when the browser keeps none for the page (blocked cookies, a
// sandboxed frame) and when it is full; the reason comes back as the answer's text.
EM_JS(char*, StorageGet, (const char* key), {
    try {
        const text = window.sessionStorage.getItem(UTF8ToString(key));
        return text === null ? 0 : stringToNewUTF8("=" + text);
    } catch (e) {
        return stringToNewUTF8("!" + e);
    }
});

EM_JS(char*, StorageSet, (const char* key, const char* text), {
    try {
        window.sessionStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 0;
    } catch (e) {
        return stringToNewUTF8(String(e));
    }
});

bool& Refused() {
    static bool said = false;
    return said;
}

void SayOnce(const std::string& why) {
    if (Refused()) return;
    Refused() = true;
    Log::Warning(Str("SessionStore: the browser keeps nothing for this tab (", why,
                     "); a reload will start the run afresh"));
}

// The browser's answer, taken over from the heap.
std::string Taken(char* answer) {
    std::string text = answer ? answer : "";
    std::free(answer);
    return text;
}

#else

std::map<std::string, std::string>& Kept() {
    static std::map<std::string, std::string> kept;
    return kept;
}

const bool kResetHook = (World::AddResetHook([] { Kept().clear(); }), true);

#endif

}  // namespace

#ifdef __EMSCRIPTEN__

std::string SessionStore::Get(const std::string& key) {
    const std::string answer = Taken(StorageGet((kPrefix + key).c_str()));
    if (answer.empty()) return {};
    if (answer[0] == '!') {
        SayOnce(answer.substr(1));
        return {};
    }
    return answer.substr(1);
}

bool SessionStore::Set(const std::string& key, const std::string& text) {
    const std::string why = Taken(StorageSet((kPrefix + key).c_str(), text.c_str()));
    if (why.empty()) return true;
    SayOnce(why);
    return false;
}

#else

std::string SessionStore::Get(const std::string& key) {
    auto it = Kept().find(key);
    return it == Kept().end() ? std::string() : it->second;
}

bool SessionStore::Set(const std::string& key, const std::string& text) {
    Kept()[key] = text;
    return true;
}

#endif

}  // namespace engine
