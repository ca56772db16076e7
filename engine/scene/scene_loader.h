#pragma once

#include <string>

namespace engine {

class GameObject;

// Builds objects from scene and template files (JSON, comments allowed). Everything is
// checked; each problem is logged as one line naming the file, the object path and the
// field. New roots go where GameObject::Create puts them, so callers build into a
// staging scene (World::BuildInto) and throw it away when a build fails.
class SceneLoader {
public:
    // Where templates live: "Prefabs/Frame" is <folder>/Prefabs/Frame.json.
    static void SetTemplateFolder(const std::string& folder);
    static const std::string& templateFolder();
    static bool TemplateExists(const std::string& templatePath);
    // Parsed files are kept by path until this is called.
    static void ClearCache();

    // The file's objects as new roots; `label` names the file in errors. False on any error.
    static bool BuildScene(const std::string& path, const std::string& label);
    // A template as a new root; null on any error.
    static GameObject* BuildTemplate(const std::string& templatePath);
};

}  // namespace engine
