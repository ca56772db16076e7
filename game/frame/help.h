#pragma once

#include <initializer_list>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class GameObject;
}

namespace game {

// The hint hand. The moves and scale changes apply to this object; its first child, the hand
// picture, is only shown and hidden. Every hint repeats until StopHelp. The hand's fingertip is
// this object's position; near a screen edge the hand is turned about it (mirrored, upside
// down or on its side) so that its body stays on the screen wherever the hint takes it.
class Help : public engine::Script {
    ENGINE_COMPONENT(Help)

public:
    // From a show request until StopHelp.
    bool isShowingHelp = false;

    void Awake() override;

    // The drag hint between the points already stored, after `delay` s.
    void ShowHelp(float delay);
    // The drag hint from one object to another, a second from now. The end keeps `to`'s depth.
    void ShowHelp(engine::GameObject* from, engine::GameObject* to, engine::Vec3 fromOffset,
                  engine::Vec3 toOffset);
    // Between world points; a hint already running goes on beside it.
    void ShowHelp(engine::Vec3 startPos, engine::Vec3 endPos, float delay);
    // Replaces any running hint; the points are local positions when `_isLocal`.
    void ShowHelp(engine::Vec3 startPos, engine::Vec3 endPos, float delay, bool _isLocal);
    // Two flashes where the object stands, every 3 s.
    void ShowBlinkHelp(float delay);
    // To the local point `pos` and back twice, over `tweenTime` s each way, then a rest.
    void ShowBackNForthHelp(engine::Vec3 pos, float delay, float tweenTime);
    void StopHelp();

    // How the hand is turned about its fingertip: by `turn` degrees (counter-clockwise), after
    // mirroring it left to right when `mirror` is -1. As drawn: {0, 1}.
    struct HandPose {
        float turn = 0;
        float mirror = 1;
        bool operator==(const HandPose&) const = default;
    };
    HandPose handPose() const { return pose_; }
    // Turns the hand, if it must, so that its body lies on the screen with the fingertip at each
    // of the world points; the first pose that fits all of them wins, else the most visible one.
    void FaceOntoScreen(std::initializer_list<engine::Vec3> worldPoints);

private:
    void Pose(HandPose pose);
    // The steps the delayed calls reach by name.
    void ShowHelp();
    void ShowBlinkHelp();
    void ShowBackNForthHelp();

    void SetHand(bool on);
    // What the timed steps hold: the component may go before its object does.
    engine::Ref<Help> Self() { return engine::Ref<Help>(this); }

    engine::Ref<engine::GameObject> helpHand;
    engine::Vec3 helpStartPos;
    engine::Vec3 helpEndPos;
    bool isLocal = false;
    engine::Vec3 position;
    float t = 0;
    bool canShowHelp = false;
    int animID = 0;
    HandPose pose_;
    engine::Vec2 handRest_;  // the hand's anchored position as drawn
    bool restTaken_ = false;
};

}  // namespace game
