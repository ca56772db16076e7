#pragma once

#include <string>

namespace engine {

// Text the game keeps for one run of itself, past a reload of its page. In a browser it is the
// tab's session storage: a reload, or a tab the browser discarded in the background and
// restores, still holds it; a new tab or a fresh launch does not. Elsewhere it is the process's
// memory, so nothing outlasts the program, and a World reset empties it as a new run would.
class SessionStore {
public:
    // The text kept under `key`; empty when there is none or the browser refuses to say.
    static std::string Get(const std::string& key);
    // False when the browser refuses to keep it (storage full or switched off); the first
    // refusal is logged, once, and the game goes on without it.
    static bool Set(const std::string& key, const std::string& text);
};

}  // namespace engine
