#include "game/stations/noodles_soup/noodles_eating_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/image.h"
#include "game/frame/done_items.h"
#include "game/frame/stored_keys.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Str;

void NoodlesEatingScene::Describe(engine::TypeInfo<NoodlesEatingScene>& t) {
    t.Base<EatingStation>();
    t.Require("eatNow");
    t.Require("particles");
    t.Require("sfx");
    t.Field("finalNoodles", &NoodlesEatingScene::finalNoodles);
    // Read by plays; a scene file has no reason to set it.
    t.Field("noodles", &NoodlesEatingScene::noodles);
}
ENGINE_REGISTER(NoodlesEatingScene)

NoodlesEatingScene::NoodlesEatingScene() {
    startValues.findSfx = false;
    eatingValues = ValuesOf(Eater::NoodlesEating);
}

void NoodlesEatingScene::Start() {
    // The next button first: whatever the frying left, the way back to the table stays open.
    EatingStation::Start();
    if (StoredKeys::noodles.Read() != NoodlesVariants::kSoup) SetupNoodles();
}

void NoodlesEatingScene::SetupNoodles() {
    // Only a root: "Done Items" holds a stock dish of the same name, which is not ours. The
    // frying keeps it inactive, so that it shows nowhere while it waits at the root.
    GameObject* found = nullptr;
    engine::World::ForEachRoot([&](GameObject* root) {
        if (root->name() == kFinalNoodles) found = root;
        return found == nullptr;
    });
    if (!found) {
        Log::Warning(Str("NoodlesEatingScene on \"", gameObject()->Path(), "\": no \"", kFinalNoodles,
                       "\" kept from the frying; the plate stays empty"));
        return;
    }
    noodles = found;
    copy = engine::Instantiate(found, plate.get());
    if (copy) {
        copy->transform()->SetLocalPosition(kOnPlate);
        copy->SetActive(true);
    }
    if (auto* image = found->GetComponent<engine::Image>()) image->SetEnabled(true);
}

void NoodlesEatingScene::OnNextClick() {
    if (StoredKeys::noodles.Read() != NoodlesVariants::kEgg) return;
    if (!noodles) {
        Log::Warning(Str("NoodlesEatingScene on \"", gameObject()->Path(), "\": no cooked noodles to hand to \"",
                       DoneItems::kName, "\"; the table shows its own"));
        return;
    }
    DoneItems::Hand(noodles.get(), Str("NoodlesEatingScene on \"", gameObject()->Path(), "\""));
}

}  // namespace game
