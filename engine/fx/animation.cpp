/*
 * Runs a clip's clock on its object and writes the sampled pose into the transform, or hands alpha
 * and sprite values to hooks that other code registered. Both ways of playing a clip end in
 * PlayClip, which restarts the clock and shows the first pose at once; from then on Update adds
 * the scaled frame time, applies the pose and checks for the end. The clock itself runs on
 * unwrapped, and Apply folds it into the clip's range at each use. The hook lists are shared by
 * all Animation components, while the clock and the warning flags belong to each one.
 */
#include "engine/fx/animation.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"

namespace engine {

namespace {

// Built on first use, so a hook can be added during another source file's static initialisation
// whatever order the files run in.
std::vector<Animation::AlphaTarget>& AlphaTargets() {
    static std::vector<Animation::AlphaTarget> targets;
    return targets;
}

std::vector<Animation::SpriteTarget>& SpriteTargets() {
    static std::vector<Animation::SpriteTarget> targets;
    return targets;
}

}  // namespace

void Animation::Describe(TypeInfo<Animation>& t) {
    t.Base<Script>();
    t.Field("clip", &Animation::clip);
    t.Field("clips", &Animation::clips);
    t.Field("playAutomatically", &Animation::playAutomatically);
    // Play is overloaded, so the cast picks the version without arguments. The named version goes
    // through PlayByName, which drops the bool result.
    t.Method("Play", static_cast<void (Animation::*)()>(&Animation::Play));
    t.Method("PlayClip", &Animation::PlayByName);
    t.Method("Stop", &Animation::Stop);
}
ENGINE_REGISTER(Animation)

void Animation::AddAlphaTarget(AlphaTarget target) {
    AlphaTargets().push_back(std::move(target));
}

void Animation::AddSpriteTarget(SpriteTarget target) {
    SpriteTargets().push_back(std::move(target));
}

// The returned clips are dropped because Load caches them, so a later Play gets the same pointer
// without reading the file again.
void Animation::Awake() {
    // Loading here reports a bad clip file when the scene starts, not when it first plays.
    if (!clip.empty()) AnimationClip::Load(clip);
    for (const auto& c : clips)
        if (!c.empty()) AnimationClip::Load(c);
}

void Animation::OnEnable() {
    // The flag is set on the first enable even when no clip is set, and nothing here clears it.
    // Enabling again therefore resumes the clip at its current time instead of restarting it.
    if (playAutomatically && !autoPlayed_) {
        autoPlayed_ = true;
        if (!clip.empty()) Play();
    }
}

void Animation::Play() {
    if (clip.empty()) {
        Log::Error(Str(gameObject()->Path(), ": Animation.Play: no clip is set"));
        return;
    }
    PlayClip(AnimationClip::Load(clip));
}

bool Animation::Play(const std::string& name) {
    auto c = Find(name);
    if (!c) {
        Log::Error(Str(gameObject()->Path(), ": Animation.Play: no clip named \"", name, "\""));
        return false;
    }
    PlayClip(std::move(c));
    return true;
}

// Accepts the full path or the asset name, so "Logo" finds "Animations/Logo". `clip` is tried
// before `clips`, and the first match wins when two paths share a name. Null comes back when
// nothing matches and also when the matching file failed to load.
std::shared_ptr<const AnimationClip> Animation::Find(const std::string& name) const {
    auto matches = [&](const std::string& path) {
        return !path.empty() && (path == name || AssetHandle(path).name() == name);
    };
    if (matches(clip)) return AnimationClip::Load(clip);
    for (const auto& c : clips)
        if (matches(c)) return AnimationClip::Load(c);
    return nullptr;
}

void Animation::PlayClip(std::shared_ptr<const AnimationClip> c) {
    // A clip that failed to load was logged when it was read.
    if (!c) return;
    current_ = std::move(c);
    // The clock has to be reset before Apply, which samples at time_. Applying here shows the
    // first pose without waiting for the next Update.
    time_ = 0;
    playing_ = true;
    Apply();
}

void Animation::Stop() {
    playing_ = false;
}

bool Animation::IsPlaying(const std::string& name) const {
    return playing_ && current_ && (current_->path == name || AssetHandle(current_->path).name() == name);
}

// Leaves playing_ as it is, so a stopped clip can be posed at a chosen time without starting to
// run. Negative times count as 0.
void Animation::SetTime(float seconds) {
    time_ = seconds < 0 ? 0 : seconds;
    if (current_) Apply();
}

void Animation::Update() {
    if (!playing_ || !current_) return;
    time_ += Time::deltaTime();
    Apply();
    // Checked after Apply, so the frame that passes the end still shows the final pose: WrapTime
    // holds a Once clip at its length.
    if (current_->IsOver(time_)) playing_ = false;
}

void Animation::Apply() {
    using P = AnimationClip::Property;
    const float t = current_->WrapTime(time_);
    Transform* tr = transform();
    GameObject* go = gameObject();
    for (const auto& track : current_->tracks) {
        auto at = [&](size_t i) { return track.curves[i].Evaluate(t); };
        const size_t n = track.curves.size();
        switch (track.property) {
            case P::Position:
                if (tr->isRect()) {
                    tr->SetAnchoredPosition({at(0), at(1)});
                    if (n == 3) {
                        // The z value can only be set through the local position, so the anchored
                        // x and y are saved first and put back afterwards.
                        const Vec2 anchored = tr->anchoredPosition();
                        const Vec3 p = tr->localPosition();
                        tr->SetLocalPosition({p.x, p.y, at(2)});
                        tr->SetAnchoredPosition(anchored);
                    }
                } else {
                    // A track with two components leaves the object's own z untouched.
                    const Vec3 p = tr->localPosition();
                    tr->SetLocalPosition({at(0), at(1), n == 3 ? at(2) : p.z});
                }
                break;
            case P::Rotation: {
                const Vec3 e = tr->localEulerAngles();
                tr->SetLocalEulerAngles({e.x, e.y, at(0)});
                break;
            }
            case P::Scale: {
                const Vec3 s = tr->localScale();
                // A single number scales x and y alike and keeps z: 2 on a scale of (1, 1, 1)
                // gives (2, 2, 1).
                if (n == 1) {
                    tr->SetLocalScale({at(0), at(0), s.z});
                } else {
                    tr->SetLocalScale({at(0), at(1), n == 3 ? at(2) : s.z});
                }
                break;
            }
            case P::Alpha: {
                bool taken = false;
                // The assignment inside the condition is intended: it records the answer and stops
                // at the first hook that accepts the value.
                for (const auto& target : AlphaTargets())
                    if ((taken = target(go, at(0)))) break;
                // Apply runs each frame while playing, so the flag limits the error to one per
                // component, even if another clip with the same problem plays later.
                if (!taken && !warnedAlpha_) {
                    warnedAlpha_ = true;
                    Log::Error(Str(go->Path(), ": Animation: clip \"", current_->path,
                                   "\" animates alpha but nothing on the object takes it"));
                }
                break;
            }
            case P::Sprite: {
                bool taken = false;
                for (const auto& target : SpriteTargets())
                    if ((taken = target(go, track.SpriteAt(t)))) break;
                if (!taken && !warnedSprite_) {
                    warnedSprite_ = true;
                    Log::Error(Str(go->Path(), ": Animation: clip \"", current_->path,
                                   "\" animates the sprite but nothing on the object takes it"));
                }
                break;
            }
        }
    }
}

}  // namespace engine
