/*
 * Defines the scene's destructor where GameObject is complete, as deleting the owned roots
 * requires.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"

namespace engine {

Scene::~Scene() = default;

}  // namespace engine
