/*
 * Shows a burner as lit or cold by swapping the sprite on its own object's Image, and remembers
 * the state for lit().
 */
#include "game/stations/common/stove_burner.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/image.h"

namespace game {

void StoveBurner::Describe(engine::TypeInfo<StoveBurner>& t) {
    t.Base<engine::Script>();
    t.Required("onSprite", &StoveBurner::onSprite);
    t.Required("offSprite", &StoveBurner::offSprite);
}
ENGINE_REGISTER(StoveBurner)

void StoveBurner::Light(bool on) {
    auto* image = gameObject()->GetComponent<engine::Image>();
    if (!image) {
        engine::Log::Error(engine::Str("StoveBurner on \"", gameObject()->Path(), "\": no Image to light"));
        return;
    }
    image->sprite = on ? onSprite : offSprite;
    // Reached only when an Image was found, so a failed call leaves lit() as it was.
    lit_ = on;
}

}  // namespace game
