#include "game/frame/help.h"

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
    if (transform()->childCount() == 0) {
        engine::Log::Error(engine::Str("Help on \"", gameObject()->Path(),
                                       "\": no hand picture; its first child is the hand"));
        return;
    }
    helpHand = transform()->GetChild(0)->gameObject();
    helpHand->SetActive(false);
}

void Help::SetHand(bool on) {
    if (helpHand) helpHand->SetActive(on);
}

void Help::ShowHelp(float delay) {
    canShowHelp = isShowingHelp = true;
    Invoke("ShowHelp", delay);
}

void Help::ShowHelp(GameObject* from, GameObject* to, Vec3 fromOffset, Vec3 toOffset) {
    if (!from || !to) {
        engine::Log::Error(engine::Str("Help on \"", gameObject()->Path(), "\": ShowHelp got no ",
                                       !from ? "object to start from" : "object to end at"));
        return;
    }
    canShowHelp = true;
    const Vec3 f = from->transform()->position();
    const Vec3 e = to->transform()->position();
    ShowHelp(f + fromOffset, Vec3(e.x + toOffset.x, e.y + toOffset.y, e.z), 1, false);
}

void Help::ShowHelp(Vec3 startPos, Vec3 endPos, float delay) {
    isLocal = false;
    helpStartPos = startPos;
    helpEndPos = endPos;
    isShowingHelp = canShowHelp = true;
    Invoke("ShowHelp", delay);
}

void Help::ShowHelp(Vec3 startPos, Vec3 endPos, float delay, bool _isLocal) {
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
    canShowHelp = false;
    Tween::Cancel(static_cast<long>(animID));
    if (helpHand) Tween::Cancel(helpHand.get());
    // Also every step still waiting in a sequence, of this hint or of one running beside it.
    Tween::Cancel(gameObject());
    CancelInvoke("ShowHelp");
    CancelInvoke("ShowBlinkHelp");
    CancelInvoke("ShowBackNForthHelp");
    SetHand(false);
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
    SetHand(true);

    // Measured from the world position even when the points are local, as the scenes' hints expect.
    const float m = (helpEndPos - tr->position()).Length() / 5;
    auto self = Self();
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
    animID = static_cast<int>(seq.id());
}

void Help::ShowBlinkHelp() {
    if (!canShowHelp) return;
    GameObject* go = gameObject();
    auto self = Self();
    auto hand = [self](bool on) {
        return [self, on] {
            if (self) self->SetHand(on);
        };
    };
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
    SetHand(true);
    auto self = Self();
    Tween::MoveLocal(go, position, t).SetLoops(2, engine::LoopType::PingPong).OnComplete([self] {
        if (!self) return;
        Tween::DelayedCall(self->gameObject(), 0.4f, [self] {
            if (!self) return;
            self->SetHand(false);
            self->Invoke("ShowBackNForthHelp", 2);
        });
    });
}

}  // namespace game
