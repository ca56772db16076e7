/*
 * Runs a scene in which a finished dish is eaten, driven by the row of values in eatingValues.
 * Start sets the dish's done flag, then handles the ad, the first hint and the next button as the
 * row says, and schedules the particles. After that each call of Bite leaves a mark through
 * BiteMark and, in rows that hold the button back, brings it up.
 */
#include "game/stations/common/eating_station.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "game/ads/ads_facade.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/scene_names.h"
#include "game/frame/sfx.h"
#include "game/frame/stored_keys.h"
#include "game/stations/common/bite_mark.h"

namespace game {

using engine::Log;
using engine::Str;

void EatingStation::Describe(engine::TypeInfo<EatingStation>& t) {
    t.Base<StationScene>();
    t.Required("plate", &EatingStation::plate);
    t.Field("eatNow", &EatingStation::eatNow);
    t.Required("bitePrefab", &EatingStation::bitePrefab);
    t.Field("biteSound", &EatingStation::biteSound);
    t.Field("particles", &EatingStation::particles);
    t.Field("finalParticles", &EatingStation::finalParticles);
    t.Method("Bite", &EatingStation::Bite);
    t.Method("ShowParticles", &EatingStation::ShowParticles);
}
ENGINE_REGISTER(EatingStation)

EatingStation::EatingStation() {
    startValues.wirePowerButton = false;
    handOffValues.nextScene = SceneNames::kSelection;
    handOffValues.form = Form::NoAnimation;
}

// Begins with the defaults of EatingValues, so a case lists only what differs. SpringRollsEating,
// for example, changes the flag alone and keeps the interstitial, the blinking hand and the early
// next button.
EatingStation::EatingValues EatingStation::ValuesOf(Eater eater) {
    EatingValues v;
    switch (eater) {
        case Eater::DumplingEating:
            v.doneFlag = &Constants::dumplingsDone;
            v.ads = Ads::Stored;
            v.blinkAtStart = false;
            v.nextAtStart = false;
            v.biteStopsHint = false;
            break;
        case Eater::NoodlesEating:
            v.noodlesByStore = true;
            v.ads = Ads::None;
            break;
        case Eater::SpringRollsEating:
            v.doneFlag = &Constants::springRollsDone;
            break;
        case Eater::PlateEating:
            break;  // rice or orange chicken: the scene's food decides
    }
    return v;
}

// The stored noodles choice wins over doneFlag and is read anew on each call. The result is null
// when the row names no flag, as with PlateEating, so such a station has to override this.
bool* EatingStation::DoneFlag() {
    if (eatingValues.noodlesByStore)
        return StoredKeys::noodles.Read() == NoodlesVariants::kSoup ? &Constants::soupNoodlesDone : &Constants::noodlesDone;
    return eatingValues.doneFlag;
}

void EatingStation::Start() {
    StartStation();
    const EatingValues& v = eatingValues;
    if (bool* done = DoneFlag()) {
        *done = true;
    } else {
        Log::Error(Str(Type().name, " on \"", gameObject()->Path(), "\": no dish to mark as finished"));
    }
    if (v.ads != Ads::None) {
        AdsFacade* ads = AdsFacade::Find();
        if (ads && v.ads == Ads::Interstitial) ads->ShowAdmobInterstitial();
    }
    if (v.blinkAtStart) {
        help->transform()->SetPosition(plate->position() + kHandOffset);
        help->ShowBlinkHelp(startValues.blinkDelay);
    }
    if (v.nextAtStart) ShowNextButton();
    Invoke("ShowParticles", kParticlesDelay);
}

void EatingStation::ShowParticles() {
    // finalParticles is a fallback, shown only when particles is not set; the two never appear
    // together from here.
    engine::GameObject* p = particles ? particles.get() : finalParticles.get();
    if (p) p->SetActive(true);
}

void EatingStation::Bite() {
    const EatingValues& v = eatingValues;
    if (v.biteStopsHint) help->StopHelp();
    // Hidden before the mark is tried, so the prompt goes even when no mark can be made. The sound
    // and the next button do depend on the mark.
    if (eatNow) eatNow->SetActive(false);
    // Over the food drawn under the plate, where the finger is, on the plate's plane.
    if (!BiteMark::Leave(plate.get(), plate.get(), bitePrefab, Str(gameObject()->Path(), ": ", Type().name))) return;
    if (sfx) sfx->PlaySoundEffect(biteSound);
    if (!v.nextAtStart) ShowNextButton();
}

}  // namespace game
