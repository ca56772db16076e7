/*
 * Makes the tea in two halves: a timeline that pours the hot water without input, then two props
 * the player brings to the pot. The end of the timeline slides the jar in, which offers the spoon;
 * the leaves going in offer the lid, and the lid brings the next button. Touches of both props
 * arrive in ItemOnTriggerEnter, which picks the step by the held prop alone. The order is
 * therefore kept by when each prop is offered, not by a step counter.
 */
#include "game/stations/tea/tea_making_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/fx/particle_system.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/frame/item.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"
#include "game/stations/common/off_stage.h"

namespace game {

using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::Vec3;

namespace {
constexpr float kPourDelay = 1;
constexpr float kPanInX = 112;
constexpr float kPourTilt = 45;
constexpr float kTiltTime = 0.5f;
// The water leans back against the tilt, so it stays nearer level than the pan.
constexpr Vec3 kWaterLean{0, 0, -12};
constexpr Vec3 kWaterOut{-315, 15, 0};
constexpr float kWaterOutTime = 3.7f;
constexpr float kStreamDelay = 0.3f;
constexpr float kStreamFramesPerSecond = 9;
// Matches the stream, which waits 0.3 s and then grows for 0.5 s: the sound starts as it reaches
// full size.
constexpr float kPourSoundDelay = 0.8f;
constexpr float kPouring = 3.5f;
constexpr float kSettle = 0.15f;
constexpr float kItemOutSoundDelay = 0.7f;
constexpr float kTeaInX = 131;
constexpr float kItemInSoundDelay = 0.2f;
// Where the spoon hangs over the pot while its leaves go in, in the pot's space.
constexpr Vec3 kSpoonOverPot{35, 215, 0};
constexpr Vec3 kLeavesIn{-12, -74, 0};
constexpr float kLeavesTime = 3.5f;
constexpr float kTeaSoundDelay = 0.5f;
// Shared by the spoon and the lid, so a change here moves both hints.
constexpr StationScene::HintPath kToThePot{{-0.5f, -0.5f, 0}, {-0.5f, 1, 0}, 0.5f};
constexpr float kNextButtonDelay = 1;
constexpr float kSteamOutTime = 0.4f;
}  // namespace

void TeaMakingScene::Describe(engine::TypeInfo<TeaMakingScene>& t) {
    t.Base<StationScene>();
    RequireFrame(t);
    t.Required("teaPot", &TeaMakingScene::teaPot);
    t.Required("saucePan", &TeaMakingScene::saucePan);
    t.Required("waterInSaucePan", &TeaMakingScene::waterInSaucePan);
    t.Required("waterStream", &TeaMakingScene::waterStream);
    t.Required("waterStreamSprites", &TeaMakingScene::waterStreamSprites);
    t.Required("tea", &TeaMakingScene::tea);
    t.Required("teaSpoon", &TeaMakingScene::teaSpoon);
    t.Required("teaInSpoon", &TeaMakingScene::teaInSpoon);
    t.Required("lidOnPot", &TeaMakingScene::lidOnPot);
    t.Required("lid", &TeaMakingScene::lid);
    t.Required("smoke", &TeaMakingScene::smoke);
    t.Required("particles", &TeaMakingScene::particles);
    t.Field("itemInSound", &TeaMakingScene::itemInSound);
    t.Field("itemOutSound", &TeaMakingScene::itemOutSound);
    t.Field("waterPourSound", &TeaMakingScene::waterPourSound);
    t.Field("teaSound", &TeaMakingScene::teaSound);
    t.Field("lidPlaceSound", &TeaMakingScene::lidPlaceSound);
}
ENGINE_REGISTER(TeaMakingScene)

TeaMakingScene::TeaMakingScene() {
    showHelp = true;
    handOffValues = {SceneNames::kTeaDrinking, Form::AnimateVoiceOver, true};
}

// 1.
void TeaMakingScene::Start() {
    StationScene::Start();
    // Both props are listened to from the start, long before they are wanted; the Offer calls in
    // ShowTea and EnableLid bring them into play one after the other.
    Listen(teaSpoon);
    Listen(lid);
    Tween::DelayedCall(this, kPourDelay, [this] { PourWater(); });
}

// 2. The pan in, the pour, the pan out again.
void TeaMakingScene::PourWater() {
    GameObject* pan = saucePan.get();
    GameObject* water = waterInSaucePan.get();
    GameObject* stream = waterStream->gameObject();
    auto s = Tween::Sequence(this);
    s.Append(Tween::MoveLocalX(pan, kPanInX, 1).SetEase(Ease::OutSine));
    // The pour runs beside the timeline, which only waits for it.
    const float at = s.Position();
    // The tilt, the water's lean, the stream and the draining share one start, the pan's arrival
    // after its one-second slide. Appended instead, they would run one after another.
    s.Insert(at, Tween::RotateZ(pan, kPourTilt, kTiltTime).SetEase(Ease::OutSine));
    s.Insert(at, Tween::RotateLocal(water, kWaterLean, kTiltTime).SetEase(Ease::OutSine));
    s.Insert(at, Tween::Scale(stream, Vec3{1, 1, 1}, 0.5f).SetDelay(kStreamDelay).SetEase(Ease::OutSine));
    s.Insert(at, Tween::MoveLocal(water, kWaterOut, kWaterOutTime));
    s.InsertCallback(at, [this] {
        // The frames need an Image on the stream; without one they are skipped, and the sound
        // still plays.
        if (auto* image = waterStream->gameObject()->GetComponent<engine::Image>())
            Tween::SpriteFrames(image, waterStreamSprites, kStreamFramesPerSecond);
        sfx->PlaySoundEffect(waterPourSound, kPourSoundDelay);
    });
    s.AppendInterval(kPouring);
    // The stream is gone before the pan turns upright. With these two swapped, water would still
    // be running from a level pan.
    s.Append(Tween::Scale(stream, Vec3{0, 0, 0}, 0.5f).SetEase(Ease::OutSine));
    s.Append(Tween::RotateZ(pan, 0, kTiltTime).SetEase(Ease::OutSine));
    s.AppendInterval(kSettle);
    // Back beyond the screen's right edge, where it waited.
    s.Append(SendAway(pan, engine::Stage::Edge::Right, 1).OnStart([this] {
        sfx->PlaySoundEffect(itemOutSound, kItemOutSoundDelay);
    }));
    // Chained to the end of the timeline, so the jar starts to come in only once the pan has
    // finished leaving.
    s.AppendCallback([this] { ShowTea(); });
}

// 3. The jar slides in and its spoon is offered.
void TeaMakingScene::ShowTea() {
    sfx->PlaySoundEffect(itemInSound, kItemInSoundDelay);
    // The offer waits for the slide to complete, so the player is not sent for the spoon while its
    // jar is still moving.
    Tween::MoveLocalX(tea.get(), kTeaInX, 1).SetEase(Ease::OutBack).OwnedBy(this).OnComplete([this] {
        Offer(teaSpoon, teaPot, kToThePot);
    });
}

// 5. The touched object is not examined: each prop may only touch the pot.
void TeaMakingScene::ItemOnTriggerEnter(Item* held, GameObject*) {
    if (held == teaSpoon.get()) {
        // The props are reset before PutTea places the spoon, so the position over the pot is the
        // last one set.
        ResetProps();
        PutTea();
    } else if (held == lid.get()) {
        ResetProps();
        PlaceLid();
    }
}

// 6.
void TeaMakingScene::PutTea() {
    // Holds off a second touch during the 3.5 s the leaves take. The flag is cleared again when
    // they are in, before the lid is offered.
    if (isAddingIng) return;
    isAddingIng = true;
    Item* spoon = teaSpoon.get();
    spoon->transform()->SetParent(teaPot.get());
    spoon->transform()->SetLocalPosition(kSpoonOverPot);
    // The sprinkle is optional: a spoon with no particle system beneath it still delivers its
    // leaves.
    if (auto* sprinkle = spoon->gameObject()->GetComponentInChildren<engine::ParticleSystem>()) sprinkle->Play();
    sfx->PlaySoundEffect(teaSound, kTeaSoundDelay);
    sfx->PlayVoiceOver();
    // This tween drives the rest of the station: its completion sends the spoon back, frees the
    // flag and offers the lid. If it were cancelled, none of the three would happen.
    Tween::MoveLocal(teaInSpoon.get(), kLeavesIn, kLeavesTime).OwnedBy(this).OnComplete([this] {
        teaSpoon->Reset();
        isAddingIng = false;
        EnableLid();
    });
}

// 7.
void TeaMakingScene::EnableLid() {
    Offer(lid, teaPot, kToThePot);
}

// 8. The lid shuts the steam in.
void TeaMakingScene::PlaceLid() {
    sfx->PlaySoundEffect(lidPlaceSound);
    sfx->PlayVoiceOver();
    particles->SetActive(true);
    // The dragged lid and the one on the pot are separate objects, swapped in the same step so
    // that the player sees a single lid throughout.
    lid->gameObject()->SetActive(false);
    lidOnPot->SetActive(true);
    // The steam object is switched off only after its fade; doing it at once would make the steam
    // vanish instead of thinning out.
    Tween::CanvasAlpha(smoke.get(), 0, kSteamOutTime).OwnedBy(this).OnComplete([this] { smoke->SetActive(false); });
    // Timed from the lid and not from the fade: the steam is gone after 0.4 s and the button
    // follows 0.6 s later. A longer fade would need a longer delay to keep that order.
    Tween::DelayedCall(this, kNextButtonDelay, [this] { ShowNextButton(); });
}

}  // namespace game
