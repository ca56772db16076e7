#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/script.h"
#include "engine/fx/animation_clip.h"

namespace engine {

class GameObject;

// Plays keyframed clips on its own object, on scaled time. Disabling it (or deactivating the
// object) freezes the pose it reached; enabling it again carries on from there.
class Animation : public Script {
    ENGINE_COMPONENT(Animation)

public:
    std::string clip;                // asset path of the clip Play() plays ("Animations/Logo")
    std::vector<std::string> clips;  // more clips for Play(name)
    bool playAutomatically = true;   // plays `clip` when the object first becomes active

    // Plays `clip` from its start.
    void Play();
    // A clip by its name (the last part of its path) or its path, from its start; false (logged)
    // when there is no such clip.
    bool Play(const std::string& name);
    // Stays in the pose it reached.
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsPlaying(const std::string& name) const;
    // Seconds since the clip playing (or last played) started.
    float time() const { return time_; }
    // Sets the playing clip to `seconds` and shows that pose.
    void SetTime(float seconds);
    const AnimationClip* current() const { return current_.get(); }

    // What takes an animated alpha or sprite on an object: the first hook that returns true
    // wins. Rooms that draw register theirs once; they stay across World::Reset.
    using AlphaTarget = std::function<bool(GameObject*, float alpha)>;
    using SpriteTarget = std::function<bool(GameObject*, const engine::Sprite&)>;
    static void AddAlphaTarget(AlphaTarget target);
    static void AddSpriteTarget(SpriteTarget target);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void PlayClip(std::shared_ptr<const AnimationClip> c);
    void PlayByName(const std::string& name) { Play(name); }
    void Apply();
    std::shared_ptr<const AnimationClip> Find(const std::string& name) const;

    std::shared_ptr<const AnimationClip> current_;
    float time_ = 0;
    bool playing_ = false;
    bool autoPlayed_ = false;
    bool warnedAlpha_ = false;
    bool warnedSprite_ = false;
};

}  // namespace engine
