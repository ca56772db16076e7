/*
 * Turns movement of a held tool, or calls to Marinate, into mixing progress. Trigger messages
 * record whether the tool is in the vessel; Update then passes each moving frame through IsMixing
 * to Tick, which advances the picture or the alpha together with the bar. When the mixture is
 * complete, Done clears up once and schedules DoneMixing, which hands control back or offers the
 * next scene. The row in stirValues picks the branches, and isDone closes the tick for good.
 */
#include "game/stations/common/mixing_scene.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/scene_names.h"
#include "game/frame/settings_button.h"
#include "game/frame/sfx.h"
#include "game/frame/stored_keys.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::Vec3;

namespace {
constexpr Vec3 kHintFrom{-0.5f, -0.5f, 0};
constexpr Vec3 kHintTo{-0.5f, -0.5f, 0};
constexpr float kHintDelay = 1;
constexpr float kStirHintDelay = 0.5f;
constexpr float kStirHintLeg = 1.2f;
// Where the tool rests among the vessel's children: over the mixture, under the rim.
constexpr int kToolSibling = 2;
}  // namespace

void MixingScene::Describe(engine::TypeInfo<MixingScene>& t) {
    t.Base<engine::Script>();
    t.Field("bowl", &MixingScene::bowl);
    t.Field("mixtureFrames", &MixingScene::mixtureFrames);
    t.Field("resourcePath", &MixingScene::resourcePath);
    t.Field("nextScene", &MixingScene::nextScene);
    t.Field("mixture", &MixingScene::mixture);
    t.Field("spatulla", &MixingScene::spatulla);
    t.Field("spatullaImage", &MixingScene::spatullaImage);
    t.Field("spatullaOutOfBowl", &MixingScene::spatullaOutOfBowl);
    t.Field("spatullaInBowl", &MixingScene::spatullaInBowl);
    t.Field("spatullaPosInBowl", &MixingScene::spatullaPosInBowl);
    t.Field("progressBar", &MixingScene::progressBar);
    t.Field("progressBarFiller", &MixingScene::progressBarFiller);
    t.Field("progressBarFillerItem", &MixingScene::progressBarFillerItem);
    t.Field("finalParticles", &MixingScene::finalParticles);
    t.Field("sceneManager", &MixingScene::sceneManager);
    t.Required("help", &MixingScene::help);
    t.Field("sfx", &MixingScene::sfx);
    t.Required("settingsButton", &MixingScene::settingsButton);
    t.Field("itemPickSound", &MixingScene::itemPickSound);
    t.Field("itemDropSound", &MixingScene::itemDropSound);
    t.Field("mixingSound", &MixingScene::mixingSound);
    t.Field("gotInBowl", &MixingScene::gotInBowl);
    t.Field("isSpatullaInBowl", &MixingScene::isSpatullaInBowl);
    t.Field("mixtureFrameNum", &MixingScene::mixtureFrameNum);
    // The bar's step divides by the pictures after the first.
    t.AtLeast("mixtureFrames", 2);
    t.Message("SetSelectedItem", &MixingScene::SetSelectedItem);
    t.Message("ItemReleased", &MixingScene::ItemReleased);
    t.Message("ItemOnTriggerEnter", &MixingScene::ItemOnTriggerEnter);
    t.Message("ItemOnTriggerExit", &MixingScene::ItemOnTriggerExit);
    t.Method("IsMixing", &MixingScene::IsMixing);
    t.Method("StartMarinating", &MixingScene::StartMarinating);
    t.Method("StopMarinating", &MixingScene::StopMarinating);
    t.Method("Marinate", &MixingScene::Marinate);
    t.Method("DoneMixing", &MixingScene::DoneMixing);
}
ENGINE_REGISTER(MixingScene)

MixingScene::StirValues MixingScene::ValuesOf(Stirrer stirrer) {
    // The defaults in StirValues are the Mixing row, so the other cases set only what differs from
    // it.
    StirValues v;
    switch (stirrer) {
        case Stirrer::Mixing:
            break;
        case Stirrer::Marinate:
            v.progress = Progress::FadeIn;
            v.byStoredScene = false;
            v.handBack = "ShowChickenPlate";
            break;
        case Stirrer::ChickenMarinate:
            // Without pairs Matches is always false, so the trigger messages do nothing for this
            // stirrer and its progress comes through Marinate.
            v.enters.clear();
            v.leaves.clear();
            v.toolless = true;
            v.toolAway = ToolAway::Stays;
            v.restartParticles = true;
            v.byStoredScene = false;
            break;
        case Stirrer::Slurry:
            v.enters = {{"Spoon", ""}};
            v.leaves = {{"Spoon", "Bowl"}};
            v.progress = Progress::FadeIn;
            v.needsCanMix = true;
            v.hideBar = false;
            v.toolAway = ToolAway::Hidden;
            v.stopAllSounds = false;
            v.voiceOver = false;
            v.particles = false;
            v.doneMixingDelay = 0.5f;
            v.stirHintFrom = {-132, -190, 0};
            v.stirHintTo = {41, -190, 0};
            v.stirHintOnPickOf = "Spoon";
            v.vesselBecomesHome = false;
            break;
    }
    return v;
}

engine::AudioSource* MixingScene::loop() const {
    return mixingAudio.get();
}

// The item last picked up comes first, then the Item on spatulla. The result is null when neither
// exists, so callers must check it.
Item* MixingScene::Tool() const {
    if (selectedItem) return selectedItem.get();
    return spatulla ? spatulla->gameObject()->GetComponent<Item>() : nullptr;
}

// ---- start: the mixture shows and the hand points from the tool to the vessel

void MixingScene::Start() {
    // Scales the alpha rate to the bar's length so both finish together from empty: 0.175 a second
    // times 411 is about 71.9 units a second, and either takes about 5.7 seconds of stirring.
    if (stirValues.progress == Progress::FadeIn) progressOffset = stirValues.offset * kBarLength;
    if (mixture) mixture->gameObject()->SetActive(true);
    if (stirValues.toolless) {
        if (progressBarFiller) progressBarFiller->SetLocalPosition({-kBarLength, 0, 0});
        ShowStirHint();
        return;
    }
    if (spatulla) {
        // A tool already in the finger stands where the finger is, not at its rest.
        Item* tool = spatulla->gameObject()->GetComponent<Item>();
        if (!gotInBowl && !(tool && tool->isHoldingItem)) spatulla->gameObject()->SendMessage("ResetStartPosition");
        // Seeds the comparison in Update, so the first held frame counts as stirring only if the
        // tool has moved from here.
        lastToolAt_ = spatulla->position();
    }
    help->StopHelp();
    if (spatulla && bowl) {
        const Vec3 end = bowl->position() + kHintTo;
        help->ShowHelp(spatulla->position() + kHintFrom, Vec3(end.x, end.y, bowl->position().z), kHintDelay, false);
    }
}

void MixingScene::ShowStirHint() {
    help->StopHelp();
    help->transform()->SetLocalPosition(stirValues.stirHintFrom);
    help->ShowBackNForthHelp(stirValues.stirHintTo, kStirHintDelay, kStirHintLeg);
}

// ---- the tool's messages

void MixingScene::SetSelectedItem(Item* item) {
    selectedItem = item;
    help->StopHelp();
    if (sfx) sfx->PlaySoundEffect(itemPickSound);
    const std::string& only = stirValues.stirHintOnPickOf;
    const bool hint = only.empty() ? !gotInBowl : (item && item->gameObject()->name() == only);
    if (hint && !stirValues.toolless) ShowStirHint();
}

// Both names of one pair have to fit, unless its vessel is empty. With the default enters, a Spoon
// matches Pan or Bowl, while a Spatula matches Bowl but not Pan.
bool MixingScene::Matches(const std::vector<Pair>& pairs, GameObject* vessel) const {
    Item* tool = Tool();
    if (!tool || !vessel) return false;
    const std::string& name = tool->gameObject()->name();
    return std::any_of(pairs.begin(), pairs.end(), [&](const Pair& p) {
        return p.tool == name && (p.vessel.empty() || p.vessel == vessel->name());
    });
}

void MixingScene::ItemOnTriggerEnter(GameObject* interactWith) {
    if (isDone || !Matches(stirValues.enters, interactWith)) return;
    Item* tool = Tool();
    // The first entry starts the loop and keeps its source; later entries play that same source
    // again, so loops do not pile up.
    if (mixingAudio) {
        mixingAudio->Play();
    } else if (sfx) {
        mixingAudio = sfx->PlaySoundEffect(mixingSound, true);
    }
    isSpatullaInBowl = true;
    if (spatullaImage) spatullaImage->sprite = spatullaInBowl;
    // Everything below is for the first entry alone. Later ones only resume the sound, set the
    // flag and change the picture.
    if (gotInBowl) return;
    gotInBowl = true;
    if (!stirValues.vesselBecomesHome) return;
    // From now on the vessel is the tool's home: let go anywhere, it rests in there.
    tool->origionalSprite = spatullaInBowl;
    // The hold values become the rest values as well, so the tool looks the same in the finger and
    // lying in the vessel.
    tool->holdSprite = spatullaInBowl;
    tool->startRotation = tool->holdRotation;
    tool->startScale = tool->holdScale;
    tool->startPosition = spatullaPosInBowl;
    if (bowl) tool->ResetParent(bowl.get(), kToolSibling);
    if (spatullaImage) spatullaImage->SetEnabled(true);
    tool->canAnimate = false;
    if (progressBar) progressBar->SetActive(true);
    engine::Transform* t = tool->transform();
    // Counting down keeps the remaining indexes valid even if a destroyed child leaves the list at
    // once.
    for (int i = t->childCount() - 1; i >= 0; --i) engine::Destroy(t->GetChild(i)->gameObject());
}

void MixingScene::ItemOnTriggerExit(GameObject* interactWith) {
    Item* tool = Tool();
    // An exit counts only while the tool is held. If it is moved by other means after release,
    // isSpatullaInBowl stays as it was.
    if (!tool || !tool->isHoldingItem || !Matches(stirValues.leaves, interactWith)) return;
    isSpatullaInBowl = false;
    if (auto* image = tool->gameObject()->GetComponent<engine::Image>()) image->sprite = spatullaOutOfBowl;
    StopLoop();
}

// Only the sound ends here. isSpatullaInBowl is kept, so a tool let go inside the vessel can stir
// again after the next pick without a new entry.
void MixingScene::ItemReleased(Item*) {
    StopLoop();
    if (sfx) sfx->PlaySoundEffect(itemDropSound);
}

void MixingScene::StopLoop() {
    if (mixingAudio) mixingAudio->Stop();
}

// ---- stirring

void MixingScene::Update() {
    Item* tool = Tool();
    if (!tool || !tool->isHoldingItem) return;
    const Vec3 at = tool->transform()->position();
    // Only x and y are compared, so a tool held still, or shifted in depth alone, adds no
    // progress.
    const bool moved = at.x != lastToolAt_.x || at.y != lastToolAt_.y;
    lastToolAt_ = at;
    if (moved) IsMixing();
}

void MixingScene::MoveBar(float by) {
    // The filler is empty at x = -411 and full at 0, so the distance left is -x. At x = -3 a step
    // of 10 is cut to 3, and at 0 the step becomes 0 and the next line returns. The marker gets
    // the same cut step, which keeps its distance from the filler.
    if (progressBarFiller) by = std::min(by, -progressBarFiller->anchoredPosition().x);
    if (by <= 0) return;
    for (engine::Transform* t : {progressBarFiller.get(), progressBarFillerItem.get()}) {
        if (!t) continue;
        engine::Vec2 p = t->anchoredPosition();
        p.x += by;
        t->SetAnchoredPosition(p);
    }
}

void MixingScene::StartMarinating() {
    // Keeps a late call from starting the loop and showing the bar again after Done has put them
    // away.
    if (isDone) return;
    if (mixingAudio) {
        mixingAudio->Play();
    } else if (sfx) {
        mixingAudio = sfx->PlaySoundEffect(mixingSound, true);
    }
    if (progressBar) progressBar->SetActive(true);
    help->StopHelp();
}

void MixingScene::StopMarinating() {
    StopLoop();
}

void MixingScene::Marinate() {
    Tick();
}

void MixingScene::IsMixing() {
    if (isSpatullaInBowl) Tick();
}

void MixingScene::Tick() {
    if (isDone) return;
    if (stirValues.needsCanMix && !canMix) return;
    const float dt = engine::Time::deltaTime();
    if (stirValues.progress == Progress::FadeIn) {
        if (!mixture) return;
        // Tested before alpha is raised, so Done comes one tick after the mixture has become fully
        // opaque, not in the same tick.
        if (mixture->color.a >= 1) {
            Done();
            return;
        }
        mixture->color.a = std::min(1.0f, mixture->color.a + stirValues.offset * dt);
        // The bar stops at full: the slurry or marinade alone decides the end.
        if (progressBarFiller && progressBarFiller->anchoredPosition().x < 0)
            MoveBar(std::min(progressOffset * dt, -progressBarFiller->anchoredPosition().x));
        return;
    }
    // frameCount holds seconds of stirring, not frames. It begins at 0.65, so the first change
    // comes after about 0.85 seconds and the later ones after about 1.5 each.
    if (frameCount >= kPictureTime) {
        ChangePicture();
        frameCount = 0;
        // ChangePicture may have called Done, and a finished mixture must not move the bar any
        // further.
        if (isDone) return;
    }
    frameCount += dt;
    // The full length is spread over the picture changes: with 4 pictures the speed is 411 / (3 *
    // 1.5), about 91 units a second. The lower limit of 1 prevents a division by zero when there
    // is a single picture.
    MoveBar(dt * kBarLength / (std::max(mixtureFrames - 1, 1) * kPictureTime));
}

// Picture 1 is taken as already showing, so the numbers loaded start at 2. With mixtureFrames at
// 3, the first call loads 2 and the second loads 3 and finishes at once.
void MixingScene::ChangePicture() {
    if (mixtureFrameNum < mixtureFrames) {
        ++mixtureFrameNum;
        if (mixture) mixture->sprite = engine::Resources::Picture(resourcePath + std::to_string(mixtureFrameNum));
    }
    if (mixtureFrameNum >= mixtureFrames) Done();
}

void MixingScene::Done() {
    if (isDone) return;
    // Set before any of the clearing up, so a tick or a second call arriving in the meantime finds
    // the work closed.
    isDone = true;
    canMix = false;
    const StirValues& v = stirValues;
    if (v.hideBar && progressBar) progressBar->SetActive(false);
    Item* tool = Tool();
    if (tool && v.toolAway == ToolAway::Put) {
        tool->EnableDrag(false);
        tool->DoAnimate(false);
        // The tool is sent home while still active; it is hidden further down, after the sounds
        // and the hint have stopped.
        tool->Reset();
    }
    if (sfx && v.stopAllSounds) {
        sfx->StopAllSoundEffect();
    } else {
        StopLoop();
    }
    help->StopHelp();
    if (tool && v.toolAway != ToolAway::Stays) tool->gameObject()->SetActive(false);
    if (finalParticles && v.particles) {
        // Switching off first gives an object that is already active a fresh activation, so its
        // burst can play again.
        if (v.restartParticles) finalParticles->SetActive(false);
        finalParticles->SetActive(true);
    }
    if (sfx && v.voiceOver) sfx->PlayVoiceOver();
    Invoke("DoneMixing", v.doneMixingDelay);
}

// A handBack message takes precedence over scene changes. Otherwise the stored dish may replace
// nextScene; any value but dumplings or rolls leaves the one set in the scene.
void MixingScene::DoneMixing() {
    if (!stirValues.handBack.empty()) {
        if (!sceneManager) {
            Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": nothing to hand back to: `sceneManager` is not set"));
            return;
        }
        // Switched on before the message goes out, so its handler runs on an active object.
        sceneManager->SetActive(true);
        sceneManager->SendMessage(stirValues.handBack);
        return;
    }
    if (stirValues.byStoredScene) {
        const std::string dish = StoredKeys::scene.Read();
        if (dish == SceneVariants::kDumplings) nextScene = SceneNames::kDumplingMaking;
        if (dish == SceneVariants::kRolls) nextScene = SceneNames::kSpringRollsMaking;
    }
    if (nextScene.empty()) {
        Log::Error(Str("MixingScene on \"", gameObject()->Path(), "\": no next scene: `nextScene` is not set"));
        return;
    }
    settingsButton->ShowNextButton(nextScene, true);
}

}  // namespace game
