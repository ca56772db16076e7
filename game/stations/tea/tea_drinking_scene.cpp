/*
 * Serves the finished tea: a timeline pours it, then the cup can be drunk sip by sip. Start
 * schedules PourTea, whose last callback, EnableDrinking, drops the blocker and shows the drink
 * button. The tea's local Y is the only record of how full the cup is; the pour raises it to 0 and
 * each DrinkTea lowers it until kEmptyLevel is reached and the button for another cup appears.
 * isSlurping keeps sips from overlapping, and both the end of a sip and StopDrinking must clear
 * it.
 */
#include "game/stations/tea/tea_drinking_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/scene_names.h"
#include "game/frame/settings_button.h"
#include "game/frame/sfx.h"
#include "game/stations/common/emptied_dish.h"

namespace game {

using engine::Ease;
using engine::Tween;
using engine::Vec3;

namespace {
constexpr float kPotInX = 118;
constexpr float kPotOutX = 680;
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
}  // namespace

// The base here is the plain engine script, not the station class, so help, sfx, blocker and the
// other shared-looking fields are registered by this class itself.
void TeaDrinkingScene::Describe(engine::TypeInfo<TeaDrinkingScene>& t) {
    t.Base<engine::Script>();
    t.Required("teaPot", &TeaDrinkingScene::teaPot);
    t.Required("teaStream", &TeaDrinkingScene::teaStream);
    t.Required("teaStreamSprites", &TeaDrinkingScene::teaStreamSprites);
    t.Required("teaInCup", &TeaDrinkingScene::teaInCup);
    t.Required("drinkNow", &TeaDrinkingScene::drinkNow);
    t.Required("drinkAgain", &TeaDrinkingScene::drinkAgain);
    t.Required("smoke", &TeaDrinkingScene::smoke);
    t.Required("blocker", &TeaDrinkingScene::blocker);
    t.Required("particles", &TeaDrinkingScene::particles);
    t.Field("itemOutSound", &TeaDrinkingScene::itemOutSound);
    t.Field("teaPourSound", &TeaDrinkingScene::teaPourSound);
    t.Field("slurpSound", &TeaDrinkingScene::slurpSound);
    t.Required("help", &TeaDrinkingScene::help);
    t.Required("sfx", &TeaDrinkingScene::sfx);
    t.Required("settingsButton", &TeaDrinkingScene::settingsButton);
    t.Field("isSlurping", &TeaDrinkingScene::isSlurping);
    t.Field("finalTea", &TeaDrinkingScene::finalTea);
    t.Field("itemInSound", &TeaDrinkingScene::itemInSound);
    t.Field("selectedItem", &TeaDrinkingScene::selectedItem);
    t.Field("showHelp", &TeaDrinkingScene::showHelp);
    t.Field("isAddingIng", &TeaDrinkingScene::isAddingIng);
    t.Method("DrinkTea", &TeaDrinkingScene::DrinkTea);
    t.Method("StopDrinking", &TeaDrinkingScene::StopDrinking);
    t.Method("DrinkAgainClicked", &TeaDrinkingScene::DrinkAgainClicked);
    t.Method("OnNextClick", &TeaDrinkingScene::OnNextClick);
    t.Method("PourTea", &TeaDrinkingScene::PourTea);
}
ENGINE_REGISTER(TeaDrinkingScene)

void TeaDrinkingScene::Start() {
    // The dish counts as made from here, whether or not the cup gets drunk.
    Constants::teaDone = true;
    // Found through the name registered in Describe, so the two strings must stay the same.
    Invoke("PourTea", kPourDelay);
}

// Lets callers play a clip without checking sfx; a delay of zero or less plays it at once.
void TeaDrinkingScene::Play(const engine::AudioClip& clip, float delay) {
    if (!sfx) return;
    if (delay > 0) {
        sfx->PlaySoundEffect(clip, delay);
    } else {
        sfx->PlaySoundEffect(clip);
    }
}

void TeaDrinkingScene::PourTea() {
    engine::GameObject* pot = teaPot.get();
    engine::GameObject* stream = teaStream->gameObject();
    engine::GameObject* tea = teaInCup.get();
    auto s = Tween::Sequence(this);
    // The pot takes 1 to slide in, and the position read next is the moment it arrives. It is read
    // before the inserts so that all parts of the pour share one starting point.
    s.Append(Tween::MoveLocalX(pot, kPotInX, 1).SetEase(Ease::OutSine));
    // The pour itself runs beside the timeline, which only waits for it.
    const float at = s.Position();
    // Counted from that point, the pot tips until 0.5, the stream grows from 0.3 to 0.8 and the
    // pouring sound starts at 0.8, when the stream has its full size. The tea goes on rising until
    // 3.7.
    s.Insert(at, Tween::RotateZ(pot, kPouringTilt, 0.5f).SetEase(Ease::OutSine));
    s.Insert(at, Tween::Scale(stream, Vec3{1, 1, 1}, 0.5f).SetDelay(0.3f).SetEase(Ease::OutSine));
    s.Insert(at, Tween::MoveLocalY(tea, 0, kFillTime));
    s.InsertCallback(at + kSteamAfter, [this] { ShowSteam(); });
    s.InsertCallback(at, [this] {
        // Without an Image the stream is not animated, but the sound still plays.
        if (auto* image = teaStream->gameObject()->GetComponent<engine::Image>())
            Tween::SpriteFrames(image, teaStreamSprites, kStreamFramesPerSecond);
        Play(teaPourSound, kPourSoundDelay);
    });
    s.AppendInterval(3.5f);
    s.Append(Tween::ScaleY(stream, 0, 0.5f).SetEase(Ease::OutSine));
    s.AppendInterval(0.15f);
    s.AppendCallback([this] {
        particles->SetActive(true);
        if (sfx) sfx->PlayVoiceOver();
    });
    s.Append(Tween::RotateZ(pot, kRestingTilt, 0.5f).SetEase(Ease::OutSine));
    s.AppendInterval(0.15f);
    // The sound is tied to the start of this move, so it follows the timeline if earlier steps
    // change length; its 0.7 falls within the move's 1.
    s.Append(Tween::MoveLocalX(pot, kPotOutX, 1).SetEase(Ease::InBack).OnStart([this] {
        Play(itemOutSound, kItemOutSoundDelay);
    }));
    // Placed last, so drinking is not offered until the pot has left.
    s.AppendCallback([this] { EnableDrinking(); });
}

void TeaDrinkingScene::ShowSteam() {
    smoke->SetActive(true);
    // The explicit start at 0 makes the steam fade in whatever alpha the object was left with.
    Tween::Alpha(smoke.get(), 1, kSteamFadeIn).SetFrom(0.0f);
}

void TeaDrinkingScene::EnableDrinking() {
    blocker->SetActive(false);
    help->ShowBlinkHelp(kHintDelay);
    drinkNow->SetActive(true);
}

void TeaDrinkingScene::ShowNextButton() {
    if (settingsButton) settingsButton->ShowNextButton(SceneNames::kSelection, false);
}

// Takes one sip, or does nothing while another is running or the cup is empty. The next button is
// asked for with every accepted sip, so the player may leave without emptying the cup.
void TeaDrinkingScene::DrinkTea() {
    if (!teaInCup) return;
    const float level = teaInCup->transform()->localPosition().y;
    if (level <= kEmptyLevel || isSlurping) return;

    ShowNextButton();
    isSlurping = true;
    if (drinkNow) drinkNow->SetActive(false);
    if (help) help->StopHelp();
    Play(slurpSound);

    // The goal is fixed before the tween starts, and the end test uses it instead of reading the
    // position again. The last sip may go below kEmptyLevel, which is why the comparisons are not
    // for equality.
    const float target = level - kSipDrop;
    Tween::MoveLocalY(teaInCup.get(), target, kSipTime).OwnedBy(this).OnComplete([this, target] {
        isSlurping = false;
        if (target <= kEmptyLevel) EmptiedDish::ShowAgain(drinkAgain.get(), smoke.get());
    });
}

// A cancelled sip leaves the tea where it stands, and the next DrinkTea measures from that level.
void TeaDrinkingScene::StopDrinking() {
    if (teaInCup) Tween::Cancel(teaInCup.get());
    if (sfx) sfx->StopAllSoundEffect();
    // A cancelled sip never completes, so nothing else would free the cup again.
    isSlurping = false;
}

void TeaDrinkingScene::DrinkAgainClicked() {
    if (sfx) sfx->PlayButtonSound();
    EmptiedDish::PlayAgain("TeaDrinkingScene");
}

// Does nothing, since ShowNextButton already passes the scene to go to, but Describe registers the
// method and needs it to exist.
void TeaDrinkingScene::OnNextClick() {}

}  // namespace game
