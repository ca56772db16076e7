/*
 * Plays three looping hints with one hand: a drag between two points, a blink in place and a move
 * back and forth. The public calls store the points, raise canShowHelp and schedule a step by
 * name; that step checks the flag, turns the hand so it fits the screen, runs its tweens and
 * schedules itself again. The loops therefore have no end of their own, and StopHelp has to reach
 * the flag, the tweens and the delayed calls alike.
 */
#include "game/frame/help.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"

namespace game {

using engine::GameObject;
using engine::Tween;
using engine::Vec3;

void Help::Describe(engine::TypeInfo<Help>& t) {
    t.Base<engine::Script>();
    t.Field("isShowingHelp", &Help::isShowingHelp);
    t.Field("helpHand", &Help::helpHand);
    t.Field("helpStartPos", &Help::helpStartPos);
    t.Field("helpEndPos", &Help::helpEndPos);
    t.Field("isLocal", &Help::isLocal);
    t.Field("position", &Help::position);
    t.Field("t", &Help::t);
    t.Field("canShowHelp", &Help::canShowHelp);
    t.Field("animID", &Help::animID);
    // The names the delayed calls use, each the step with no argument.
    t.Method("ShowHelp", static_cast<void (Help::*)()>(&Help::ShowHelp));
    t.Method("ShowBlinkHelp", static_cast<void (Help::*)()>(&Help::ShowBlinkHelp));
    t.Method("ShowBackNForthHelp", static_cast<void (Help::*)()>(&Help::ShowBackNForthHelp));
    t.Method("StopHelp", &Help::StopHelp);
}
ENGINE_REGISTER(Help)

void Help::Awake() {
    // Without a child helpHand stays null. The steps allow for that and still move this object,
    // with no picture to see.
    if (transform()->childCount() == 0) {
        engine::Log::Error(engine::Str("Help on \"", gameObject()->Path(),
                                       "\": no hand picture; its first child is the hand"));
        return;
    }
    helpHand = transform()->GetChild(0)->gameObject();
    helpHand->SetActive(false);
}

// Needs helpHand and a recorded handRest_, which FaceOntoScreen makes sure of. It works from the
// rest offset, not the current one: a rest of (10, -20) turned by 90 lands at (20, 10), and
// mirrored first, at (20, -10).
void Help::Pose(HandPose pose) {
    engine::Transform* hand = helpHand->transform();
    // The picture's offset turns with it, so the fingertip stays on this object's position.
    const float a = pose.turn * 3.14159265f / 180;
    const float x = handRest_.x * pose.mirror, y = handRest_.y;
    hand->SetAnchoredPosition({x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)});
    hand->SetLocalScale({pose.mirror, 1, 1});
    hand->SetLocalEulerAngles({0, 0, pose.turn});
    pose_ = pose;
}

void Help::FaceOntoScreen(std::initializer_list<Vec3> worldPoints) {
    if (!helpHand || worldPoints.size() == 0) return;
    engine::Transform* hand = helpHand->transform();
    engine::Transform* screen = transform()->root();
    if (!hand->isRect() || !screen->isRect()) return;
    // Taken once, before the first Pose moves the picture; reading it again later would add one
    // turn on top of another.
    if (!restTaken_) {
        handRest_ = hand->anchoredPosition();
        restTaken_ = true;
    }
    // Corner 0 is the bottom left and corner 2 the top right.
    const auto screenCorners = screen->GetWorldCorners();
    const float left = screenCorners[0].x, bottom = screenCorners[0].y;
    const float right = screenCorners[2].x, top = screenCorners[2].y;

    // How much of the hand shows with the fingertip at the worst of the points, at this
    // object's resting scale.
    const float scale = transform()->localScale().x;
    const Vec3 here = transform()->position();
    auto shownWith = [&](HandPose pose) {
        Pose(pose);
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const Vec3& v : hand->GetWorldCorners()) {
            // Dividing by the current scale gives the offset from the fingertip at scale 1, even
            // when a tween has left the object at another size: 0.4 away at scale 0.8 counts as
            // 0.5. At scale 0 the offsets are 0 and the pose counts as hidden.
            const float dx = scale != 0 ? (v.x - here.x) / scale : 0;
            const float dy = scale != 0 ? (v.y - here.y) / scale : 0;
            x0 = std::min(x0, dx);
            x1 = std::max(x1, dx);
            y0 = std::min(y0, dy);
            y1 = std::max(y1, dy);
        }
        // The floor keeps the division below valid for a hand with no area.
        const float area = std::max((x1 - x0) * (y1 - y0), 1e-12f);
        float shown = 1;
        // The worst point decides. A hand 100 wide that loses 40 past the edge at one end of a
        // drag scores 0.6, even if it shows fully at the other.
        for (const Vec3& p : worldPoints) {
            const float w = std::max(0.0f, std::min(right, p.x + x1) - std::max(left, p.x + x0));
            const float h = std::max(0.0f, std::min(top, p.y + y1) - std::max(bottom, p.y + y0));
            shown = std::min(shown, w * h / area);
        }
        return shown;
    };
    // Upright first, then upside down, then on its side.
    constexpr std::array<HandPose, 8> poses{{{0, 1}, {0, -1}, {180, 1}, {180, -1},
                                             {90, 1}, {90, -1}, {270, 1}, {270, -1}}};
    HandPose best = poses[0];
    float bestShown = -1;
    for (HandPose pose : poses) {
        const float shown = shownWith(pose);
        // A later pose must win by a clear margin, so rounding noise cannot turn the hand away
        // from an equally good earlier pose.
        if (shown > bestShown + 1e-4f) {
            best = pose;
            bestShown = shown;
        }
        if (shown >= 1 - 1e-4f) break;
    }
    // The trials leave the last tried pose on the hand, so the winner is applied again.
    Pose(best);
}

void Help::SetHand(bool on) {
    if (helpHand) helpHand->SetActive(on);
}

void Help::ShowHelp(float delay) {
    canShowHelp = isShowingHelp = true;
    Invoke("ShowHelp", delay);
}

void Help::ShowHelp(GameObject* from, GameObject* to, Vec3 fromOffset, Vec3 toOffset) {
    // With either object missing, a hint already running goes on unchanged.
    if (!from || !to) {
        engine::Log::Error(engine::Str("Help on \"", gameObject()->Path(), "\": ShowHelp got no ",
                                       !from ? "object to start from" : "object to end at"));
        return;
    }
    canShowHelp = true;
    const Vec3 f = from->transform()->position();
    const Vec3 e = to->transform()->position();
    // Four arguments select the overload that stops the running hint first.
    ShowHelp(f + fromOffset, Vec3(e.x + toOffset.x, e.y + toOffset.y, e.z), 1, false);
}

void Help::ShowHelp(Vec3 startPos, Vec3 endPos, float delay) {
    isLocal = false;
    // The points are shared, so a drag hint already looping takes up the new ones on its next
    // round.
    helpStartPos = startPos;
    helpEndPos = endPos;
    isShowingHelp = canShowHelp = true;
    Invoke("ShowHelp", delay);
}

void Help::ShowHelp(Vec3 startPos, Vec3 endPos, float delay, bool _isLocal) {
    // Has to come first: it clears the flags and cancels the call that the lines below set up.
    StopHelp();
    isLocal = _isLocal;
    helpStartPos = startPos;
    helpEndPos = endPos;
    isShowingHelp = canShowHelp = true;
    Invoke("ShowHelp", delay);
}

void Help::ShowBlinkHelp(float delay) {
    isShowingHelp = canShowHelp = true;
    Invoke("ShowBlinkHelp", delay);
}

void Help::ShowBackNForthHelp(Vec3 pos, float delay, float tweenTime) {
    position = pos;
    t = tweenTime;
    isShowingHelp = canShowHelp = true;
    Invoke("ShowBackNForthHelp", delay);
}

void Help::StopHelp() {
    // Lowered first, so a step that still gets to run returns at once.
    canShowHelp = false;
    Tween::Cancel(static_cast<long>(animID));
    if (helpHand) Tween::Cancel(helpHand.get());
    // Also every step still waiting in a sequence, of this hint or of one running beside it.
    Tween::Cancel(gameObject());
    CancelInvoke("ShowHelp");
    CancelInvoke("ShowBlinkHelp");
    CancelInvoke("ShowBackNForthHelp");
    SetHand(false);
    // A drag cut short may leave the object at any size from 1.2 to 0.8. Its position is not put
    // back.
    transform()->SetLocalScale({1, 1, 1});
    isShowingHelp = false;
}

void Help::ShowHelp() {
    if (!canShowHelp) return;
    GameObject* go = gameObject();
    engine::Transform* tr = transform();
    if (isLocal) {
        tr->SetLocalPosition(helpStartPos);
    } else {
        tr->SetPosition(helpStartPos);
    }
    // Only the screen check needs the end in world space; the move itself uses the stored point.
    const Vec3 end = isLocal && tr->parent() ? tr->parent()->TransformPoint(helpEndPos) : helpEndPos;
    FaceOntoScreen({tr->position(), end});
    SetHand(true);

    // Measured from the world position even when the points are local, as the scenes' hints expect.
    const float m = (helpEndPos - tr->position()).Length() / 5;
    auto self = Self();
    // Travel runs at 5 units a second. For a distance of 10, m is 2: the hand is hidden after 0.25
    // + 0.15 + 2 + 0.3 + 0.4 = 3.1 s, and the next round starts m + 1.5 later, at 6.6 s.
    auto seq = Tween::Sequence(go);
    seq.Append(
           Tween::Scale(go, {1, 1, 1}, 0.25f).SetFrom(Vec3{1.2f, 1.2f, 1.2f}).SetEase(engine::Ease::InBack))
        .AppendInterval(0.15f)
        .Append(isLocal ? Tween::MoveLocal(go, helpEndPos, m) : Tween::Move(go, helpEndPos, m))
        .Append(Tween::Scale(go, {0.8f, 0.8f, 0.8f}, 0.3f).SetEase(engine::Ease::OutBounce))
        .Append(Tween::DelayedCall(go, 0.4f,
                                   [self] {
                                       if (self) self->SetHand(false);
                                   }))
        .Append(Tween::DelayedCall(go, m + 1.5f, [self] {
            if (self) self->ShowHelp();
        }));
    // Holds the newest sequence only; older ones are reached through the object in StopHelp.
    animID = static_cast<int>(seq.id());
}

void Help::ShowBlinkHelp() {
    if (!canShowHelp) return;
    GameObject* go = gameObject();
    FaceOntoScreen({transform()->position()});
    auto self = Self();
    auto hand = [self](bool on) {
        return [self, on] {
            if (self) self->SetHand(on);
        };
    };
    // On at 0.1 s, off at 0.3, on at 0.5 and off at 0.7, well before the next round at 3 s.
    auto seq = Tween::Sequence(go);
    seq.Append(Tween::DelayedCall(go, 0.1f, hand(true)))
        .Append(Tween::DelayedCall(go, 0.2f, hand(false)))
        .Append(Tween::DelayedCall(go, 0.2f, hand(true)))
        .Append(Tween::DelayedCall(go, 0.2f, hand(false)));
    animID = static_cast<int>(seq.id());
    Invoke("ShowBlinkHelp", 3);
}

void Help::ShowBackNForthHelp() {
    if (!canShowHelp) return;
    GameObject* go = gameObject();
    engine::Transform* parent = transform()->parent();
    FaceOntoScreen({transform()->position(), parent ? parent->TransformPoint(position) : position});
    SetHand(true);
    auto self = Self();
    Tween::MoveLocal(go, position, t).SetLoops(2, engine::LoopType::PingPong).OnComplete([self] {
        if (!self) return;
        // Tied to this object, so StopHelp also cancels the pause between the move and the hiding.
        Tween::DelayedCall(self->gameObject(), 0.4f, [self] {
            if (!self) return;
            self->SetHand(false);
            self->Invoke("ShowBackNForthHelp", 2);
        });
    });
}

}  // namespace game
