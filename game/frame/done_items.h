#pragma once

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The finished dishes, kept across scene loads in the container "Done Items", one child per
// dish by its finished-dish name ("Final Tea", "Final Noodles", ...). The table borrows them;
// a cooking scene that makes its own dish hands it in here.
class DoneItems {
public:
    static constexpr const char* kName = "Done Items";
    static constexpr const char* kPrefab = "Prefabs/Done Items";

    // The container at the top of the hierarchy, or null.
    static engine::GameObject* Find();
    // The container at the top of the hierarchy, made from its template when there is none.
    // Null, with an error naming `who`, when the template cannot be made.
    static engine::GameObject* FindOrMake(const std::string& who);
    // The first child of `container` named `name`, or null.
    static engine::Transform* Child(const engine::GameObject* container, const std::string& name);
    // Puts `dish` into the container in the place of the child of the same name, which goes:
    // the table takes the first child of a name, so a second one would never be seen. The dish
    // waits inactive until the table places it; the container outlives the scene. False, with
    // an error naming `who`, when there is no dish or no container.
    static bool Hand(engine::GameObject* dish, const std::string& who);

    // The container for the table: first, once per run and only while nothing is done yet, the
    // run kept past a reload of the page comes back (which dishes are done, and each dish handed
    // in as it was made); then the run as it stands now is kept again. Null as for FindOrMake.
    static engine::GameObject* ForTable(const std::string& who);
    // Where the run is kept (engine::SessionStore).
    static constexpr const char* kRunKey = "Run";
};

}  // namespace game
