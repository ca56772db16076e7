#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Loads scenes by name or by build index. Scene "NAME" is the file NAME.json in
// <assets>/scenes (or an extra folder); the build list is <assets>/scenes/build.json.
// A scene with any error does not load: its stand-in loads instead (see SetFallback), or,
// when it has none, the current one stays.
class SceneManager {
public:
    using LoadedListener = std::function<void(const std::string& name, int buildIndex)>;
    // Names the scene to load in place of one that cannot; empty for none.
    using Fallback = std::function<std::string()>;

    // Templates come from <assets>/resources. Clears the file caches and rereads the build list.
    static void Configure(const std::string& assetsDir, std::vector<std::string> extraSceneDirs = {});

    // The order the program was built with, for when build.json is missing or gives no scene:
    // the scenes of it that have files become the build list (with an error naming the file).
    // Read by Configure.
    static void SetBuiltInBuildList(std::vector<std::string> scenes);
    static const std::vector<std::string>& builtInBuildList();
    // NAME's stand-in, loaded by every kind of load when NAME has no file or its file does not
    // build; asked at that moment, so it may follow the game's state. A stand-in that cannot load
    // either has its own tried, each scene once. An empty function removes it. Kept by
    // Configure and World::Reset: it belongs to the program, not to a run.
    static void SetFallback(const std::string& name, Fallback fallback);

    // At the end of the frame; the last request of a frame wins. An unknown scene without a
    // stand-in is an error at once.
    static void LoadScene(const std::string& name);
    // As above, but when NAME and its stand-ins cannot load FALLBACK is loaded in their place,
    // so nobody is left on a scene that was only ever meant to lead on.
    static void LoadScene(const std::string& name, const std::string& fallback);
    static void LoadScene(int buildIndex);
    // At once, or its stand-in; false (with the reasons logged) when nothing loaded.
    static bool LoadSceneNow(const std::string& name);

    static const std::string& activeSceneName();
    static int activeSceneBuildIndex();
    static int sceneCountInBuildSettings();
    static const std::vector<std::string>& buildList();
    static std::string SceneNameAt(int buildIndex);
    static int BuildIndexOf(const std::string& name);  // -1 when not in the build list
    static bool SceneExists(const std::string& name);
    // The file scene `name` loads from; empty when there is none.
    static std::string FileOf(const std::string& name);

    // Called after every load, once the new scene's objects woke. Listeners are dropped by World::Reset.
    static int AddSceneLoadedListener(LoadedListener listener);
    static void RemoveSceneLoadedListener(int id);
    // Called with the scene that is about to go, once its successor has loaded and before any of
    // its objects is torn down: the last moment to move something of it to the survivors.
    // Listeners are dropped by World::Reset.
    using UnloadingListener = std::function<void(const std::string& name)>;
    static int AddSceneUnloadingListener(UnloadingListener listener);
    static void RemoveSceneUnloadingListener(int id);
};

}  // namespace engine
