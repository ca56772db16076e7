/*
 * Builds a spline from the world positions of the children of `cubes` and starts one tween along
 * it. Both checks log an error and return before the tween, so without a usable path the object
 * stays where it is.
 */
#include "game/components/spline_move_script.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"

namespace game {

void SplineMoveScript::Describe(engine::TypeInfo<SplineMoveScript>& t) {
    t.Base<engine::Script>();
    t.Field("cubes", &SplineMoveScript::cubes);
}
ENGINE_REGISTER(SplineMoveScript)

void SplineMoveScript::Start() {
    if (!cubes) {
        engine::Log::Error(engine::Str("SplineMoveScript on \"", gameObject()->Path(), "\": `cubes` is not set; no path"));
        return;
    }
    std::vector<engine::Vec3> points;
    // Child order is path order. The positions are copied here, so moving a child later does not
    // bend the path.
    for (int i = 0; i < cubes->childCount(); ++i) points.push_back(cubes->GetChild(i)->position());
    visualizePath = engine::Spline(points);
    if (!visualizePath.valid()) {
        engine::Log::Error(engine::Str("SplineMoveScript on \"", gameObject()->Path(), "\": \"", cubes->gameObject()->Path(),
                                       "\" has ", points.size(), " points; a path needs at least 4"));
        return;
    }
    // SetSpeed overrides kNominalTime: a path of 20 units at 5 a second takes 4 seconds, not 6.
    engine::Tween::MoveSpline(gameObject(), visualizePath, kNominalTime)
        .SetSpeed(kSpeed)
        .SetDelay(kDelay)
        .SetEase(engine::Ease::InSine);
}

}  // namespace game
