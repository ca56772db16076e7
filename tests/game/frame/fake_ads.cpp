#include "tests/game/frame/fake_ads.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"

namespace game {

void FakeAds::Describe(engine::TypeInfo<FakeAds>& t) {
    t.Base<engine::Script>();
    t.Field("bannersShown", &FakeAds::bannersShown);
    t.Field("bannersHidden", &FakeAds::bannersHidden);
    t.Field("interstitials", &FakeAds::interstitials);
}
ENGINE_REGISTER(FakeAds)

FakeAds* FakeAds::Create() {
    engine::GameObject* go = engine::GameObject::Create("AdsManager");
    // Without this the object would go with the next scene load, before that scene's dialogs could
    // find it.
    engine::DontDestroyOnLoad(go);
    return go->AddComponent<FakeAds>();
}

}  // namespace game
