#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// The objects of one loaded scene, roots in sibling order. Objects in a scene that is
// not loaded (one being built from a file) are never active.
class Scene {
public:
    // Out of line, so that this header does without the whole of GameObject.
    Scene(std::string name, int buildIndex);
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    // Set once its objects start being torn down: whatever is still in it is going too.
    bool isUnloading() const { return unloading_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    size_t rootCount() const { return roots_.size(); }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    bool unloading_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
