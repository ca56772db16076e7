/*
 * Runs two pours as chains of tweens: each run returns at once, and the rest happens in completion
 * callbacks that end by calling `poured`. The jug's run nests its callbacks, tilting, raising or
 * growing the water, then tilting back. The bottle's run tilts first, then hands the remaining
 * steps to one sequence that ends with the bottle off screen and reset. The callbacks hold refs
 * and a copy of the pour's values, and test the held item again before using it.
 */
#include "game/stations/common/pour.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/script.h"
#include "engine/core/transform.h"
#include "engine/fx/particle_system.h"
#include "engine/tween/tween.h"
#include "game/frame/item.h"
#include "game/frame/sfx.h"
#include "game/stations/common/off_stage.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::Transform;
using engine::Tween;
using engine::Vec3;

namespace {
// The stream at its spout; a vessel without one is named, and the pour goes on without it.
void PlayStream(engine::Script& owner, GameObject* vessel, const char* what) {
    if (auto* stream = vessel->GetComponentInChildren<engine::ParticleSystem>()) {
        stream->Play();
        return;
    }
    Log::Error(Str(owner.Type().name, " on \"", owner.gameObject()->Path(), "\": the ", what, " \"", vessel->Path(),
                   "\" has no particle system for its stream"));
}
}  // namespace

void Pour::Run(engine::Script& owner, Sfx& player, Item& jug, GameObject& water, std::function<void()> poured) const {
    engine::Script* self = &owner;
    engine::Ref<Sfx> sfx(&player);
    engine::Ref<Item> held(&jug);
    engine::Ref<GameObject> rising(&water);
    // Copied because the callbacks run after this call has returned, when the pour object itself
    // may have changed or gone.
    const Pour v = *this;
    Tween::RotateZ(jug.gameObject(), v.tilt, v.tiltTime)
        .SetEase(engine::Ease::OutBack)
        .OwnedBy(self)
        .OnComplete([self, sfx, held, rising, v, poured = std::move(poured)] {
            // If the jug or the water is gone by now the chain stops here and `poured` is not
            // called.
            if (!held || !rising) return;
            PlayStream(*self, held->gameObject(), "jug");
            // A negative soundDelay means "with the fill": at -1 and a pourDelay of 0.5 the sound
            // gets 0.5, while a soundDelay of 0 is passed on as it is.
            sfx->PlaySoundEffect(v.sound, v.soundDelay < 0 ? v.pourDelay : v.soundDelay);
            engine::TweenHandle fill = v.grows ? Tween::Scale(rising.get(), Vec3{1, 1, 1}, v.fillTime)
                                               : Tween::MoveLocalY(rising.get(), v.fullLevel, v.fillTime);
            fill.SetDelay(v.pourDelay).OwnedBy(self).OnComplete([self, sfx, held, v, poured] {
                if (!held) return;
                // Poured out: it goes home empty.
                if (v.emptySprite) held->ResetOriginalSprite(v.emptySprite);
                if (!v.voiceOverAtHome) sfx->PlayVoiceOver();
                Tween::RotateZ(held->gameObject(), 0, v.tiltTime)
                    .SetEase(engine::Ease::InBack)
                    .OwnedBy(self)
                    .OnComplete([sfx, held, v, poured] {
                        // Losing the jug this late skips only its reset; `poured` still runs, so
                        // the station can go on.
                        if (held && v.resetAfter) held->Reset();
                        if (v.voiceOverAtHome) sfx->PlayVoiceOver();
                        poured();
                    });
            });
        });
}

void BottlePour::Run(engine::Script& owner, Sfx& player, Item& bottle, GameObject& pan, const Parts& parts,
                     std::function<void()> poured) const {
    GameObject* fills = parts.layer;
    // A layer given by the station wins over the pan's "Oil" child. With neither, the run ends
    // before the bottle is touched, and `poured` is never called.
    if (!fills) {
        Transform* oil = pan.transform()->Find("Oil");
        if (!oil) {
            Log::Error(Str(owner.Type().name, " on \"", owner.gameObject()->Path(), "\": the pan \"", pan.Path(),
                           "\" has no child \"Oil\" to fill"));
            return;
        }
        fills = oil->gameObject();
    }
    engine::Script* self = &owner;
    engine::Ref<Sfx> sfx(&player);
    engine::Ref<Item> held(&bottle);
    engine::Ref<GameObject> layer(fills);
    engine::Ref<GameObject> swirl(parts.swirl);
    engine::Ref<Transform> level(parts.level);
    const bool growSwirl = parts.growSwirl && parts.swirl;
    const BottlePour v = *this;
    // Parented before it is placed, so that `at` is measured within the pan.
    bottle.transform()->SetParent(pan.transform());
    bottle.DoAnimate(false);
    bottle.transform()->SetAnchoredPosition(v.at);
    Tween::RotateZ(bottle.gameObject(), v.tilt, v.tiltTime)
        .OwnedBy(self)
        .OnComplete([self, sfx, held, layer, swirl, level, growSwirl, v, poured = std::move(poured)] {
            if (!held || !layer) return;
            GameObject* go = held->gameObject();
            PlayStream(*self, go, "bottle");
            // The level and the swirl run beside the sequence below, which does not wait for them.
            if (level) Tween::MoveLocalY(level->gameObject(), v.levelY, v.levelTime).SetDelay(v.levelDelay);
            if (growSwirl && swirl) Tween::Scale(swirl.get(), {1, 1, 1}, v.swirlTime).SetDelay(v.swirlDelay);
            sfx->PlaySoundEffect(v.sound, v.soundDelay);
            auto s = Tween::Sequence(self);
            s.AppendInterval(v.fillDelay);
            s.Append(Tween::Scale(layer.get(), {1, 1, 1}, v.fillTime));
            s.AppendInterval(0.1f);
            // The swirl goes 0.1 after the layer is full: with fillDelay 0.5 and fillTime 1 that
            // is 1.6 after the tilt, so its growth has to fit within that time.
            if (swirl)
                s.AppendCallback([swirl] {
                    if (swirl) swirl->SetActive(false);
                });
            s.Append(Tween::RotateZ(go, 0, v.backTime));
            s.AppendInterval(0.1f);
            s.AppendCallback([sfx, v] {
                sfx->PlayVoiceOver();
                sfx->PlaySoundEffect(v.outSound, v.outSoundDelay);
            });
            // The off-screen target is worked out while the sequence is being built, with the
            // bottle still at the pan. The steps before it only turn the bottle; one that moved it
            // would leave the target out of step.
            s.Append(SendAway(go, engine::Stage::Edge::Right, v.outTime));
            s.AppendInterval(v.endWait);
            s.AppendCallback([held, poured] {
                if (!held) return;
                held->gameObject()->SetActive(false);
                held->Reset();
                // Last, so that the station's next step finds this bottle already hidden and
                // reset.
                poured();
            });
        });
}

}  // namespace game
