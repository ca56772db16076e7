/*
 * Keeps one music object alive across scene changes and switches its sound on and off. Create
 * makes it from a template unless a tagged one exists; ToggleMusic flips the mute flag held by Sfx
 * and makes the source follow.
 */
#include "game/frame/music.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "game/frame/sfx.h"

namespace game {

namespace {
constexpr const char* kName = "Music";
constexpr const char* kTag = "Music";
constexpr const char* kTemplate = "Prefabs/Music";
}  // namespace

engine::GameObject* Music::Create() {
    // An object found here is returned as it is, neither renamed nor started. Nothing below sets
    // the tag, so the template has to carry it for later calls to find the object.
    if (engine::GameObject* found = engine::GameObject::FindWithTag(kTag)) return found;
    engine::GameObject* go = engine::Instantiate(engine::Resources::Prefab(kTemplate));
    if (!go) {
        engine::Log::Error(engine::Str("music: the template \"", kTemplate, "\" could not be made"));
        return nullptr;
    }
    engine::DontDestroyOnLoad(go);
    go->SetName(kName);
    auto* source = go->GetComponent<engine::AudioSource>();
    if (!source) {
        engine::Log::Error(engine::Str("music: the template \"", kTemplate, "\" has no AudioSource"));
        return go;
    }
    if (!Sfx::MusicMuted()) source->Play();
    return go;
}

void Music::ToggleMusic() {
    // The flag flips even when there is no source to act on; Create reads it before playing.
    bool muted = !Sfx::MusicMuted();
    Sfx::SetMusicMuted(muted);
    engine::AudioSource* source = Source();
    if (!source) return;
    if (muted) {
        source->Stop();
    } else {
        source->Play();
    }
}

engine::AudioSource* Music::Source() {
    engine::GameObject* go = engine::GameObject::Find(kName);
    // Catches a tagged object that Create did not name.
    if (!go) go = engine::GameObject::FindWithTag(kTag);
    return go ? go->GetComponent<engine::AudioSource>() : nullptr;
}

}  // namespace game
