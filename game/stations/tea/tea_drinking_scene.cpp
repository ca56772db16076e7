/*
 * Pours a cup of tea on a timeline that needs no input, then hands the cup to the player. The
 * local height of teaInCup is the shared state: the pour raises it to 0, each sip lowers it, and
 * DrinkTea reads it back to tell whether tea is left. No separate count of sips is kept, so
 * whatever moves that object also changes how much there is to drink. isSlurping keeps sips from
 * overlapping and is released either by a finished sip or by StopDrinking.
 */
#include "game/stations/tea/tea_drinking_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"
#include "game/stations/common/emptied_dish.h"

namespace game {

using engine::Ease;
using engine::Tween;
using engine::Vec3;

namespace {
constexpr float kPourDelay = 1;
constexpr float kPotInX = 118;
constexpr float kPotOutX = 680;
// The pot's unrotated pose is the pouring one; at rest it is turned by -64 degrees.
constexpr float kPouringTilt = 0;
constexpr float kRestingTilt = -64;
constexpr float kStreamFramesPerSecond = 9;
constexpr float kFillTime = 3.7f;
constexpr float kPourSoundDelay = 0.8f;
constexpr float kItemOutSoundDelay = 0.7f;
constexpr float kHintDelay = 0.7f;
// The steam rises once the cup is half full.
constexpr float kSteamAfter = 1.8f;
constexpr float kSteamFadeIn = 1.2f;
// Tied to kEmptyLevel: 4 x 52.5 = 210. A drop of 70 would empty the cup in three sips.
constexpr float kSipDrop = 52.5f;
constexpr float kSipTime = 0.9f;
// The tea's local Y in an empty cup: four sips below a full one at 0.
constexpr float kEmptyLevel = -210;
}  // namespace

void TeaDrinkingScene::Describe(engine::TypeInfo<TeaDrinkingScene>& t) {
    t.Base<StationScene>();
    RequireFrame(t, true);
    t.Required("teaPot", &TeaDrinkingScene::teaPot);
    t.Required("teaStream", &TeaDrinkingScene::teaStream);
    t.Required("teaStreamSprites", &TeaDrinkingScene::teaStreamSprites);
    t.Required("teaInCup", &TeaDrinkingScene::teaInCup);
    t.Required("drinkNow", &TeaDrinkingScene::drinkNow);
    t.Required("drinkAgain", &TeaDrinkingScene::drinkAgain);
    t.Required("smoke", &TeaDrinkingScene::smoke);
    t.Required("particles", &TeaDrinkingScene::particles);
    t.Field("itemOutSound", &TeaDrinkingScene::itemOutSound);
    t.Field("teaPourSound", &TeaDrinkingScene::teaPourSound);
    t.Field("slurpSound", &TeaDrinkingScene::slurpSound);
    t.Field("isSlurping", &TeaDrinkingScene::isSlurping);
    t.Field("finalTea", &TeaDrinkingScene::finalTea);
    t.Field("itemInSound", &TeaDrinkingScene::itemInSound);
    // Nothing in this class calls these three. Registering them makes them reachable by name, so
    // the strings matter as much as the functions.
    t.Method("DrinkTea", &TeaDrinkingScene::DrinkTea);
    t.Method("StopDrinking", &TeaDrinkingScene::StopDrinking);
    t.Method("DrinkAgainClicked", &TeaDrinkingScene::DrinkAgainClicked);
}
ENGINE_REGISTER(TeaDrinkingScene)

TeaDrinkingScene::TeaDrinkingScene() {
    showHelp = true;
    handOffValues = {SceneNames::kSelection, Form::NoAnimation};
}

// 1. The dish counts as made from here, whether or not the cup gets drunk.
void TeaDrinkingScene::Start() {
    StationScene::Start();
    Constants::teaDone = true;
    Tween::DelayedCall(this, kPourDelay, [this] { PourTea(); });
}

// 2.
void TeaDrinkingScene::PourTea() {
    engine::GameObject* pot = teaPot.get();
    engine::GameObject* stream = teaStream->gameObject();
    engine::GameObject* tea = teaInCup.get();
    auto s = Tween::Sequence(this);
    s.Append(Tween::MoveLocalX(pot, kPotInX, 1).SetEase(Ease::OutSine));
    // The pour itself runs beside the timeline, which only waits for it.
    const float at = s.Position();
    // Everything inserted at this mark counts from the pot's arrival, after the one-second slide.
    // The stream waits 0.3 s and grows for 0.5 s, so it is at full size after 0.8 s, just when the
    // pouring sound is due.
    s.Insert(at, Tween::RotateZ(pot, kPouringTilt, 0.5f).SetEase(Ease::OutSine));
    s.Insert(at, Tween::Scale(stream, Vec3{1, 1, 1}, 0.5f).SetDelay(0.3f).SetEase(Ease::OutSine));
    s.Insert(at, Tween::MoveLocalY(tea, 0, kFillTime));
    s.InsertCallback(at + kSteamAfter, [this] { ShowSteam(); });
    s.InsertCallback(at, [this] {
        // A stream without an Image only goes without its frames; the sound below is outside the
        // condition and plays either way.
        if (auto* image = teaStream->gameObject()->GetComponent<engine::Image>())
            Tween::SpriteFrames(image, teaStreamSprites, kStreamFramesPerSecond);
        sfx->PlaySoundEffect(teaPourSound, kPourSoundDelay);
    });
    s.AppendInterval(3.5f);
    s.Append(Tween::ScaleY(stream, 0, 0.5f).SetEase(Ease::OutSine));
    s.AppendInterval(0.15f);
    s.AppendCallback([this] {
        particles->SetActive(true);
        sfx->PlayVoiceOver();
    });
    s.Append(Tween::RotateZ(pot, kRestingTilt, 0.5f).SetEase(Ease::OutSine));
    s.AppendInterval(0.15f);
    // InBack draws the pot back a little before it leaves; the sound comes 0.7 s into this
    // one-second slide.
    s.Append(Tween::MoveLocalX(pot, kPotOutX, 1).SetEase(Ease::InBack).OnStart([this] {
        sfx->PlaySoundEffect(itemOutSound, kItemOutSoundDelay);
    }));
    s.AppendCallback([this] { EnableDrinking(); });
}

void TeaDrinkingScene::ShowSteam() {
    smoke->SetActive(true);
    // The explicit start at 0 makes the steam fade in whatever alpha the object had before.
    Tween::Alpha(smoke.get(), 1, kSteamFadeIn).SetFrom(0.0f);
}

// 3.
void TeaDrinkingScene::EnableDrinking() {
    // Reached only from the last callback of the pour. A sip allowed earlier would set a second
    // tween on the tea's height while the fill is still moving it.
    blocker->SetActive(false);
    help->ShowBlinkHelp(kHintDelay);
    drinkNow->SetActive(true);
}

// 4. A sip; the way back to the table shows with every one.
void TeaDrinkingScene::DrinkTea() {
    const float level = teaInCup->transform()->localPosition().y;
    // Full sips go 0, -52.5, -105, -157.5, -210, and a further call returns here. The test is <=
    // because a stopped sip shifts the steps: cut off at -30, the next ones end at -82.5, -135,
    // -187.5 and -240.
    if (level <= kEmptyLevel || isSlurping) return;

    ShowNextButton();
    isSlurping = true;
    drinkNow->SetActive(false);
    help->StopHelp();
    sfx->PlaySoundEffect(slurpSound);

    const float target = level - kSipDrop;
    // The target is fixed when the sip starts and captured by value, so the completion judges the
    // cup by the planned height and does not read the object again.
    Tween::MoveLocalY(teaInCup.get(), target, kSipTime).OwnedBy(this).OnComplete([this, target] {
        isSlurping = false;
        if (target <= kEmptyLevel) EmptiedDish::ShowAgain(drinkAgain.get(), smoke.get());
    });
}

// 5.
void TeaDrinkingScene::StopDrinking() {
    // The tea stays at the height it had reached, and the next sip measures its full drop from
    // there.
    Tween::Cancel(teaInCup.get());
    sfx->StopAllSoundEffect();
    // A cancelled sip never completes, so nothing else would free the cup again.
    isSlurping = false;
}

// 6.
void TeaDrinkingScene::DrinkAgainClicked() {
    sfx->PlayButtonSound();
    // The scene is named by a literal here, while the hand-off takes its name from SceneNames, so
    // renaming the scene has to reach this line too.
    EmptiedDish::PlayAgain("TeaDrinkingScene");
}

}  // namespace game
