/*
 * Looks the facade up by object name on each call and caches nothing.
 */
#include "game/ads/ads_facade.h"

#include "engine/core/game_object.h"

namespace game {

AdsFacade* AdsFacade::Find() {
    engine::GameObject* go = engine::GameObject::Find("AdsManager");
    return go ? go->GetComponent<AdsFacade>() : nullptr;
}

}  // namespace game
