#pragma once

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

// The one music object "Music", made from the template "Prefabs/Music" on the first visit to
// the main menu and kept across scene loads for the rest of the run.
class Music {
public:
    Music() = delete;

    // The object tagged "Music", made (and started unless music is muted) when there is none.
    static engine::GameObject* Create();
    // Flips the stored music mute flag and stops or starts the music to match.
    static void ToggleMusic();
    // The music's audio source, or null before the main menu made it.
    static engine::AudioSource* Source();
};

}  // namespace game
