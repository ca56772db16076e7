/*
 * Switches between scenes by name or build index and tells listeners when one scene gives way to
 * another. A name is resolved to a JSON file, built into a staging scene, and shown only once the
 * whole build has succeeded. LoadScene merely queues the switch for the end of the frame, while
 * LoadSceneNow does the work at once. The functions share one state object, which Configure must
 * fill before a name can resolve.
 */
#include "engine/scene/scene_manager.h"

#include <filesystem>
#include <map>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/json_text.h"
#include "engine/scene/json_file.h"
#include "engine/scene/scene_loader.h"

namespace engine {

namespace {

struct ManagerState {
    bool configured = false;
    std::string scenesDir;
    std::vector<std::string> extraDirs;
    std::vector<std::string> build;
    std::optional<std::string> pending;
    std::string pendingFallback;
    bool scheduled = false;
    int nextListener = 1;
    std::map<int, SceneManager::LoadedListener> listeners;
    std::map<int, SceneManager::UnloadingListener> unloadingListeners;
    bool hooked = false;
};

// The reset hook is registered on first use, and `hooked` keeps it to one registration. A reset
// drops queued loads and listeners but keeps the folders, the build list and `nextListener`, so an
// id held from before a reset can't match a newer listener.
ManagerState& M() {
    static ManagerState s;
    if (!s.hooked) {
        s.hooked = true;
        World::AddResetHook([] {
            ManagerState& m = M();
            m.pending.reset();
            m.pendingFallback.clear();
            m.scheduled = false;
            m.listeners.clear();
            m.unloadingListeners.clear();
        });
    }
    return s;
}

// Returns the first match, trying the main scenes folder before the extra ones in their given
// order, so a main scene hides an extra one of the same name. An empty result means not found or
// not configured.
std::string SceneFile(const std::string& name) {
    ManagerState& m = M();
    if (name.empty() || !m.configured) return "";
    std::vector<std::string> dirs{m.scenesDir};
    dirs.insert(dirs.end(), m.extraDirs.begin(), m.extraDirs.end());
    for (const auto& dir : dirs) {
        std::string path = dir + "/" + name + ".json";
        if (std::filesystem::is_regular_file(path)) return path;
    }
    return "";
}

void ReadBuildList() {
    ManagerState& m = M();
    m.build.clear();
    const std::string path = m.scenesDir + "/build.json";
    if (!std::filesystem::exists(path)) {
        Log::Warning(
            Str("scenes: no build list at ", path, "; scenes load by name only and have no build index"));
        return;
    }
    nlohmann::json doc;
    std::string error;
    if (!JsonFile::Read(path, "build.json", doc, error)) {
        Log::Error(error);
        return;
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        Log::Error("build.json: expects { \"scenes\": [\"Name\", ...] }");
        return;
    }
    for (const auto& s : doc["scenes"]) {
        if (!s.is_string()) {
            Log::Error(Str("build.json: scenes: expects scene names, got ", JsonText::Brief(s)));
            continue;
        }
        const std::string name = s.get<std::string>();
        if (SceneFile(name).empty()) Log::Error(Str("build.json: \"", name, "\": no such scene file"));
        // A name without a file is still added, so the entries after it keep their build indices.
        m.build.push_back(name);
    }
}

// Several requests in one frame share one callback and the last wins: asking for "A" then "B"
// loads only "B", with B's fallback.
void RequestLoad(const std::string& name, const std::string& fallback) {
    ManagerState& m = M();
    m.pending = name;
    m.pendingFallback = fallback;
    if (m.scheduled) return;
    m.scheduled = true;
    World::AtEndOfFrame([] {
        ManagerState& s = M();
        // The flag and the request are cleared before loading, so a listener that calls LoadScene
        // during the switch queues a new load instead of having it wiped out here.
        s.scheduled = false;
        if (!s.pending) return;
        std::string next = *s.pending, fallback = s.pendingFallback;
        s.pending.reset();
        s.pendingFallback.clear();
        // An empty fallback means none. One equal to the failed scene is skipped, as it would only
        // repeat the failure.
        if (SceneManager::LoadSceneNow(next) || fallback.empty() || fallback == next) return;
        Log::Error(Str("scene \"", next, "\": ", SceneFile(next), " did not load; loading \"", fallback,
                       "\" instead"));
        SceneManager::LoadSceneNow(fallback);
    });
}

bool KnownScene(const std::string& name) {
    if (!M().configured) {
        Log::Error(Str("scene \"", name, "\": the scene manager has no assets folder yet"));
        return false;
    }
    if (SceneFile(name).empty()) {
        Log::Error(Str("scene \"", name, "\": no such scene"));
        return false;
    }
    return true;
}

}  // namespace

// The order matters: ReadBuildList looks names up through SceneFile, which needs `configured` and
// both folder settings in place.
void SceneManager::Configure(const std::string& assetsDir, std::vector<std::string> extraSceneDirs) {
    ManagerState& m = M();
    m.configured = true;
    m.scenesDir = assetsDir + "/scenes";
    m.extraDirs = std::move(extraSceneDirs);
    SceneLoader::SetTemplateFolder(assetsDir + "/resources");
    SceneLoader::ClearCache();
    ReadBuildList();
}

void SceneManager::LoadScene(const std::string& name) {
    if (KnownScene(name)) RequestLoad(name, "");
}

// Only `name` is checked here; a missing fallback is reported when it is needed.
void SceneManager::LoadScene(const std::string& name, const std::string& fallback) {
    if (KnownScene(name)) RequestLoad(name, fallback);
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error(Str("scene build index ", buildIndex, ": out of range (the build list has ",
                       sceneCountInBuildSettings(), " scenes)"));
        return;
    }
    LoadScene(M().build[buildIndex]);
}

// On failure the active scene stays and no listener is called. A scene outside the build list
// loads with index -1.
bool SceneManager::LoadSceneNow(const std::string& name) {
    if (!KnownScene(name)) return false;
    const int index = BuildIndexOf(name);
    auto staging = World::NewStagingScene(name, index);
    bool ok;
    {
        // The scope ends the redirection into staging before the scene is discarded or shown.
        World::BuildInto into(staging.get());
        ok = SceneLoader::BuildScene(SceneFile(name), name + ".json");
    }
    if (!ok) {
        World::DiscardStaging(std::move(staging));
        return false;
    }
    {
        // Unloading listeners run while the old scene is still active. The lookup before each call
        // skips a listener that an earlier one has removed.
        const std::string leaving = World::activeScene()->name();
        auto unloading = M().unloadingListeners;  // a listener may remove itself
        for (auto& [id, listener] : unloading)
            if (M().unloadingListeners.count(id)) listener(leaving);
    }
    World::ShowScene(std::move(staging));
    auto listeners = M().listeners;  // a listener may add or remove listeners
    for (auto& [id, listener] : listeners) listener(name, index);
    return true;
}

const std::string& SceneManager::activeSceneName() {
    return World::activeScene()->name();
}
int SceneManager::activeSceneBuildIndex() {
    return World::activeScene()->buildIndex();
}
int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(M().build.size());
}
// Refers to the live list, which the next Configure call rewrites.
const std::vector<std::string>& SceneManager::buildList() {
    return M().build;
}

std::string SceneManager::SceneNameAt(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error(Str("scene build index ", buildIndex, ": out of range (the build list has ",
                       sceneCountInBuildSettings(), " scenes)"));
        return "";
    }
    return M().build[buildIndex];
}

// For a name listed twice, the lower index is returned.
int SceneManager::BuildIndexOf(const std::string& name) {
    const auto& b = M().build;
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i] == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::SceneExists(const std::string& name) {
    return !SceneFile(name).empty();
}

std::string SceneManager::FileOf(const std::string& name) {
    return SceneFile(name);
}

// Both listener kinds draw ids from one counter, starting at 1, so passing an id to the wrong
// Remove function removes nothing. Listeners run in ascending id order, which is the order they
// were added.
int SceneManager::AddSceneLoadedListener(LoadedListener listener) {
    ManagerState& m = M();
    int id = m.nextListener++;
    m.listeners[id] = std::move(listener);
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    M().listeners.erase(id);
}

int SceneManager::AddSceneUnloadingListener(UnloadingListener listener) {
    ManagerState& m = M();
    int id = m.nextListener++;
    m.unloadingListeners[id] = std::move(listener);
    return id;
}

void SceneManager::RemoveSceneUnloadingListener(int id) {
    M().unloadingListeners.erase(id);
}

}  // namespace engine
