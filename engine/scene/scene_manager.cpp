#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/asset_paths.h"
#include "engine/platform/json_text.h"
#include "engine/scene/json_file.h"
#include "engine/scene/scene_loader.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct ManagerState {
    bool configured = false;
    std::string scenesDir;
    std::vector<std::string> extraDirs;
    // Holds no name twice, and each name had a file when the list was read. A scene's position
    // here is its build index.
    std::vector<std::string> build;
    std::vector<std::string> builtIn;
    std::map<std::string, SceneManager::Fallback> standIns;
    // The requested scene until the end of the frame; empty optional means nothing is waiting.
    std::optional<std::string> pending;
    std::string pendingFallback;
    // True while an end-of-frame callback is queued, so several requests in a frame share one.
    bool scheduled = false;
    // Shared by both listener maps and not rewound by a reset, so an id kept from before a reset
    // cannot remove a newer listener.
    int nextListener = 1;
    std::map<int, SceneManager::LoadedListener> listeners;
    std::map<int, SceneManager::UnloadingListener> unloadingListeners;
    bool hooked = false;
};

ManagerState& M() {
    static ManagerState s;
    if (!s.hooked) {
        s.hooked = true;
        World::AddResetHook([] {
            ManagerState& m = M();
            m.pending.reset();
            m.pendingFallback.clear();
            // Lets the first request after a reset queue its own callback; left true, RequestLoad
            // would return early and rely on an older one.
            m.scheduled = false;
            m.listeners.clear();
            m.unloadingListeners.clear();
        });
    }
    return s;
}

// A name as messages show it: quoted, and cut when it runs long.
std::string Named(const std::string& name) {
    return JsonText::Brief(nlohmann::json(name), 60);
}

// The file scene `name` loads from; empty when there is none. When looking failed outright (a
// name too long for a file name, a folder that cannot be read) `why` says so.
std::string SceneFile(const std::string& name, std::string* why = nullptr) {
    ManagerState& m = M();
    if (name.empty() || !m.configured) return "";
    // The main folder is searched first, then the extra ones in the order given, so a scene in the
    // main folder hides one of the same name elsewhere.
    std::vector<std::string> dirs{m.scenesDir};
    dirs.insert(dirs.end(), m.extraDirs.begin(), m.extraDirs.end());
    for (const auto& dir : dirs) {
        std::string path = dir + "/" + name + ".json";
        std::string failed;
        if (AssetPaths::IsFile(path, failed)) return path;
        // Only the first failure is kept and the search goes on, so `why` can be filled even when
        // a later folder has the file. Callers test the returned path first.
        if (!failed.empty() && why && why->empty()) *why = Str("looking for its file: ", failed);
    }
    return "";
}

// Fills the build list from the file at `path`; what makes it give no list, naming the file,
// or empty when it gave one. Slips that leave a list (a stray key, a name twice) are warnings.
std::string ReadBuildFile(const std::string& path) {
    // Appends to the list without clearing it; ReadBuildList empties it beforehand. Entries that
    // cannot be used take up no index: ["A", 5, "Missing", "B", "A"] gives A index 0 and B index 1
    // when only A and B have files.
    ManagerState& m = M();
    nlohmann::json doc;
    std::string error;
    std::vector<std::string> repeated;
    if (!JsonFile::Read(path, path, doc, error, &repeated)) return error;
    const std::string shape = Str(path, ": expects { \"scenes\": [\"Name\", ...] }");
    if (!doc.is_object()) return shape;
    for (const auto& key : repeated)
        Log::Warning(Str(path, ": key ", Named(key), " is given more than once; the last is read"));
    for (const auto& [key, value] : doc.items())
        if (key != "scenes") Log::Warning(Str(path, ": unknown key ", Named(key), " is left unread"));
    if (!doc.contains("scenes") || !doc["scenes"].is_array()) return shape;
    for (const auto& s : doc["scenes"]) {
        if (!s.is_string()) {
            Log::Error(Str(path, ": scenes: expects scene names, got ", JsonText::Brief(s)));
            continue;
        }
        const std::string name = s.get<std::string>();
        std::string why;
        if (SceneFile(name, &why).empty()) {
            // Left out, so that an index counts scenes that can load and the first one can start.
            Log::Error(
                Str(path, ": ", Named(name), ": no such scene file", why.empty() ? "" : " (" + why + ")"));
        } else if (std::find(m.build.begin(), m.build.end(), name) != m.build.end()) {
            Log::Warning(Str(path, ": ", Named(name), " is listed more than once; only the first counts"));
        } else {
            m.build.push_back(name);
        }
    }
    return m.build.empty() ? Str(path, ": lists no scene that has a file") : "";
}

// Rebuilds the list from nothing. A reason returned by ReadBuildFile means it added no names, so
// the built-in names never mix with names from the file.
void ReadBuildList() {
    ManagerState& m = M();
    m.build.clear();
    const std::string path = m.scenesDir + "/build.json";
    // With an error code, a file that is simply absent leaves it clear, while a failed lookup sets
    // it and supplies the message.
    std::error_code ec;
    const bool present = fs::exists(path, ec);
    const std::string wrong =
        present ? ReadBuildFile(path) : Str(path, ": ", ec ? ec.message() : "no such file");
    if (wrong.empty()) return;
    for (const auto& name : m.builtIn)
        if (!SceneFile(name).empty() && std::find(m.build.begin(), m.build.end(), name) == m.build.end())
            m.build.push_back(name);
    if (!m.build.empty()) {
        Log::Error(
            Str(wrong, "; the built-in order of scenes is used instead (", m.build.size(), " scenes)"));
    } else if (!present) {
        Log::Warning(
            Str("scenes: no build list at ", path, "; scenes load by name only and have no build index"));
    } else {
        Log::Error(wrong);
    }
}

// Where scene `name` loads from, in `file`; else why it cannot be found.
std::string Locate(const std::string& name, std::string& file) {
    if (!M().configured) return "the scene manager has no assets folder yet";
    std::string lookFailed;
    file = SceneFile(name, &lookFailed);
    if (!file.empty()) return "";
    return Str("no such scene (", lookFailed.empty() ? "no file " + Named(name + ".json") : lookFailed, ")");
}

// Asks the registered function afresh each time. Calling it needs no check because SetFallback
// stores no empty function.
std::string StandInFor(const std::string& name) {
    auto it = M().standIns.find(name);
    return it == M().standIns.end() ? "" : it->second();
}

// Builds and shows `name`; false when it cannot, with `why` for the log (the loader has
// already named what is wrong in a file that does not build).
bool Build(const std::string& name, std::string& why, bool& said) {
    // Set to true only when the loader has logged the details, so LoadOrStandIn can skip a second
    // error if it gives up there.
    said = false;
    std::string file;
    why = Locate(name, file);
    if (!why.empty()) return false;
    const int index = SceneManager::BuildIndexOf(name);
    auto staging = World::NewStagingScene(name, index);
    bool ok;
    {
        // The inner block limits how long new roots go into staging; it ends before the staging
        // scene is discarded or shown.
        World::BuildInto into(staging.get());
        ok = SceneLoader::BuildScene(file, name + ".json");
    }
    if (!ok) {
        World::DiscardStaging(std::move(staging));
        why = Str(file, " did not load");
        said = true;
        return false;
    }
    {
        // Nothing has touched the active scene up to here, so a failed build leaves it as it was.
        // The name is copied because listeners run before the swap.
        const std::string leaving = World::activeScene()->name();
        auto unloading = M().unloadingListeners;  // a listener may remove itself
        for (auto& [id, listener] : unloading)
            if (M().unloadingListeners.count(id)) listener(leaving);
    }
    World::ShowScene(std::move(staging));
    // A listener added during this round is not in the copy and is first called on the next load.
    auto listeners = M().listeners;  // a listener may add or remove listeners
    for (auto& [id, listener] : listeners) listener(name, index);
    return true;
}

// `name`, else the first of its stand-ins that loads, the caller's `last` after them.
bool LoadOrStandIn(const std::string& name, std::string last) {
    std::set<std::string> tried;
    std::string next = name;
    for (;;) {
        tried.insert(next);
        std::string why;
        bool said = false;
        if (Build(next, why, said)) return true;
        std::string instead = StandInFor(next);
        if (instead.empty() || tried.count(instead)) instead = std::exchange(last, "");
        if (instead.empty() || tried.count(instead)) {
            if (!said) Log::Error(Str("scene ", Named(next), ": ", why));
            return false;
        }
        Log::Error(Str("scene ", Named(next), ": ", why, "; loading ", Named(instead), " instead"));
        next = instead;
    }
}

// Name and fallback are replaced together: a request for A with fallback F followed by one for B
// alone loads B with no fallback.
void RequestLoad(const std::string& name, const std::string& fallback) {
    ManagerState& m = M();
    m.pending = name;
    m.pendingFallback = fallback;
    if (m.scheduled) return;
    m.scheduled = true;
    World::AtEndOfFrame([] {
        ManagerState& s = M();
        s.scheduled = false;
        // A reset between the request and this callback leaves nothing to load.
        if (!s.pending) return;
        // The request is copied out and cleared before loading, because listeners run during the
        // load and may request another scene. Clearing afterwards would wipe that new request.
        std::string next = *s.pending, fallback = s.pendingFallback;
        s.pending.reset();
        s.pendingFallback.clear();
        LoadOrStandIn(next, fallback);
    });
}

// Asked when a load is requested: a scene that is not there and has nothing to stand in for it
// is an error at once, and the current scene stays.
bool Requestable(const std::string& name, const std::string& fallback) {
    if (!fallback.empty() || M().standIns.count(name)) return true;
    std::string file;
    const std::string why = Locate(name, file);
    if (why.empty()) return true;
    Log::Error(Str("scene ", Named(name), ": ", why));
    return false;
}

}  // namespace

// The folders and the flag must be set before ReadBuildList, since SceneFile finds nothing without
// them and every entry would be left out.
void SceneManager::Configure(const std::string& assetsDir, std::vector<std::string> extraSceneDirs) {
    ManagerState& m = M();
    m.configured = true;
    m.scenesDir = assetsDir + "/scenes";
    m.extraDirs = std::move(extraSceneDirs);
    SceneLoader::SetTemplateFolder(assetsDir + "/resources");
    SceneLoader::ClearCache();
    ReadBuildList();
}

// Only stores the names; the current build list is unchanged until the next Configure.
void SceneManager::SetBuiltInBuildList(std::vector<std::string> scenes) {
    M().builtIn = std::move(scenes);
}

const std::vector<std::string>& SceneManager::builtInBuildList() {
    return M().builtIn;
}

void SceneManager::SetFallback(const std::string& name, Fallback fallback) {
    if (fallback) {
        M().standIns[name] = std::move(fallback);
    } else {
        M().standIns.erase(name);
    }
}

// A refused request leaves an earlier pending one of the same frame in place.
void SceneManager::LoadScene(const std::string& name) {
    if (Requestable(name, "")) RequestLoad(name, "");
}

void SceneManager::LoadScene(const std::string& name, const std::string& fallback) {
    if (Requestable(name, fallback)) RequestLoad(name, fallback);
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error(Str("scene build index ", buildIndex, ": out of range (the build list has ",
                       sceneCountInBuildSettings(), " scenes)"));
        return;
    }
    LoadScene(M().build[buildIndex]);
}

// Runs the load inside the call and does not clear a pending request, which still takes its turn
// at the end of the frame.
bool SceneManager::LoadSceneNow(const std::string& name) {
    return LoadOrStandIn(name, "");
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
const std::vector<std::string>& SceneManager::buildList() {
    return M().build;
}

// Logs an error and gives an empty string when the index is out of range.
std::string SceneManager::SceneNameAt(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error(Str("scene build index ", buildIndex, ": out of range (the build list has ",
                       sceneCountInBuildSettings(), " scenes)"));
        return "";
    }
    return M().build[buildIndex];
}

// Compares exact names from the front; as the list has no duplicates, the first match is the only
// one.
int SceneManager::BuildIndexOf(const std::string& name) {
    const auto& b = M().build;
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i] == name) return static_cast<int>(i);
    return -1;
}

// Tells only that a file was found, not that it builds. False for any name before Configure.
bool SceneManager::SceneExists(const std::string& name) {
    return !SceneFile(name).empty();
}

std::string SceneManager::FileOf(const std::string& name) {
    return SceneFile(name);
}

// The listener must hold a function, since it is called without a check. Ids rise, and the map is
// walked in id order, so listeners run in the order they were added.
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

// An id that is not in this map, such as one from AddSceneLoadedListener, is ignored. Removal
// during an unloading round also stops a listener whose turn has not come.
void SceneManager::RemoveSceneUnloadingListener(int id) {
    M().unloadingListeners.erase(id);
}

}  // namespace engine
