#pragma once

#include <string>

namespace engine {

// What the game asks of the page it runs in (web build only).
class Browser {
public:
    // The folder kept in the browser's storage: app/web/pre.js mounts it from IndexedDB
    // before the game starts, and Persist writes it back.
    static constexpr const char* kStoreFolder = "/platterly";

    // Copies the store folder to IndexedDB soon; writes that come while one copy runs are
    // taken by the next, so the last one always lands.
    static void Persist();
    // A new tab for a web address, with no way back into the game's page.
    static void OpenWindow(const std::string& url);
    // Hands the file at `path` to the player as a download named as the file; false, with
    // the reason in `why`, when it cannot be read.
    static bool Download(const std::string& path, std::string& why);
    // Hidden: the stored settings are copied out first, then the game holds still, sound and
    // all; shown, it goes on. The page calls it through platterly_hidden.
    static void SetHidden(bool hidden);
    // Prints `platterly: scene "NAME"` on the page's console for the tests that watch it.
    static void AnnounceScene(const std::string& name);
};

}  // namespace engine
