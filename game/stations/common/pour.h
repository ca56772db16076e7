#pragma once

#include <functional>

#include "engine/core/assets.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class Script;
class Transform;
}  // namespace engine

namespace game {

class Item;
class Sfx;

// A jug tipped where it stands over what it fills: its stream plays, the water rises (or grows)
// to full with its sound, the jug tips back showing its empty picture and goes home. A station
// keeps one as a value with its own numbers; every default is the boiling water's.
struct Pour {
    float tilt = 70, tiltTime = 0.75f;
    float fullLevel = 40;  // the water's local Y once full
    float pourDelay = 0.9f, fillTime = 3.5f;
    bool voiceOverAtHome = false;  // once the jug is back, instead of once the water is in
    bool grows = false;            // the water grows to full size instead of rising
    float soundDelay = -1;         // below 0: with the water
    bool resetAfter = true;        // home once upright; else it stays where it poured
    engine::AudioClip sound;
    engine::Sprite emptySprite;  // the jug once it has poured; none keeps its picture

    // Its steps belong to `owner`: nothing more of it runs once the owner is gone. `poured`
    // follows once the jug is upright again.
    void Run(engine::Script& owner, Sfx& sfx, Item& jug, engine::GameObject& water,
             std::function<void()> poured) const;
};

// The oil bottle of the frying stations: set over the pan, tipped while the pan's "Oil" grows
// to full, back upright and away beyond the screen's right edge (measured from the edge at
// every shape, so it is gone before it is hidden), then home, hidden. The defaults are the
// spring rolls' and the noodles'.
struct BottlePour {
    engine::Vec2 at{-150, 210};  // anchored under the pan
    float tilt = -100, tiltTime = 0.5f;
    float soundDelay = 0.9f;
    float fillDelay = 0.9f, fillTime = 3.5f;
    float backTime = 0.5f;
    float outSoundDelay = 0.34f;
    float outTime = 0.65f;
    float endWait = 0.25f;
    float swirlDelay = 0.5f, swirlTime = 0.75f;
    float levelY = -25, levelDelay = 0.5f, levelTime = 3.5f;
    engine::AudioClip sound;
    engine::AudioClip outSound;

    // What it moves besides the bottle; each may be left unset.
    struct Parts {
        engine::GameObject* layer = nullptr;  // grows to full in the pan; unset: the pan's "Oil"
        engine::GameObject* swirl = nullptr;  // hidden once the layer is full
        bool growSwirl = true;                // and grown while the pour runs
        engine::Transform* level = nullptr;   // what is left in the bottle, sinking
    };

    // Bound to `owner`, and to the bottle.
    void Run(engine::Script& owner, Sfx& sfx, Item& bottle, engine::GameObject& pan, const Parts& parts,
             std::function<void()> poured) const;
};

}  // namespace game
