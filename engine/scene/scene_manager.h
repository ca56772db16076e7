#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Loads scenes by name or by build index. Scene "NAME" is the file NAME.json in
// <assets>/scenes (or an extra folder); the build list is <assets>/scenes/build.json.
// A scene with any error does not load: the current one stays.
class SceneManager {
public:
    using LoadedListener = std::function<void(const std::string& name, int buildIndex)>;

    // Templates come from <assets>/resources. Clears the file caches and rereads the build list.
    static void Configure(const std::string& assetsDir, std::vector<std::string> extraSceneDirs = {});

    // At the end of the frame; the last request of a frame wins. An unknown scene is an error at once.
    static void LoadScene(const std::string& name);
    // As above, but when NAME's file has errors FALLBACK is loaded in its place, so nobody is
    // left on a scene that was only ever meant to lead on.
    static void LoadScene(const std::string& name, const std::string& fallback);
    static void LoadScene(int buildIndex);
    // At once; false (with the reasons logged) when the scene is unknown or its file has errors.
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
