#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Finished dishes as text, and made again from it: every object of a dish with its name, tag,
// active flag and pose, and every component with each registered field. A reference inside the
// dish points inside the copy; one to anything outside it (a scene's sound player) comes back
// empty, as it would for the dish on a table it has not been placed on yet. This is how a run's
// dishes outlive a reload of the page, so what a child made — the toppings where they were
// dragged, turned and grown — is what comes back.
class DishRecord {
public:
    // `dish` and its subtree appended to `out`, one line per object, pose and field.
    static void Write(const engine::GameObject* dish, std::string& out);
    // Every dish in `text`, made under `parent` in order. Nothing is made when any line cannot be
    // read: false, with the line and what was wrong in `why`.
    static bool Read(const std::string& text, engine::Transform* parent, std::vector<engine::GameObject*>& dishes,
                     std::string& why);
};

}  // namespace game
