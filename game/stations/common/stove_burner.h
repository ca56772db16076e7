#pragma once

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "engine/core/script.h"

namespace game {

// A burner of the stove: its picture glows while the stove is on. The station's power-on and
// turn-off light and put out every burner in its scene, so a station needs no field for it.
class StoveBurner : public engine::Script {
    ENGINE_COMPONENT(StoveBurner)

public:
    engine::Sprite onSprite;
    engine::Sprite offSprite;

    // Shows the lit or the cold picture on this object's image.
    void Light(bool on);
    bool lit() const { return lit_; }

private:
    bool lit_ = false;
};

}  // namespace game
