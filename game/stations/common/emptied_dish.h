#pragma once

namespace engine {
class GameObject;
}

namespace game {

// What a cup or bowl drunk to the bottom does: the "again" button pulses, the steam stops; and
// its click plays the scene once more. Shared by the tea's drinking and the soup's eating.
class EmptiedDish {
public:
    // Either may be missing; what is there is shown or hidden.
    static void ShowAgain(engine::GameObject* again, engine::GameObject* steam);
    // Loads the active scene again by its place in the build list; `owner` names the station in
    // the error when the scene is not in it.
    static void PlayAgain(const char* owner);
};

}  // namespace game
