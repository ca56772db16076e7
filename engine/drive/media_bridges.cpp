// Joins rooms that sit side by side and may not include each other: what an animation clip
// animates on the UI, and what a dump shows of an object's picture.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/drive/driver.h"
#include "engine/fx/animation.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {

namespace {

bool SetAlpha(GameObject* go, float alpha) {
    if (auto* graphic = go->GetComponent<Graphic>()) {
        graphic->color.a = alpha;
        return true;
    }
    if (auto* group = go->GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
        return true;
    }
    return false;
}

bool SetSprite(GameObject* go, const Sprite& sprite) {
    auto* image = go->GetComponent<Image>();
    if (!image) return false;
    image->sprite = sprite;
    return true;
}

void DumpPicture(GameObject* go, std::vector<std::pair<std::string, std::string>>& out) {
    if (auto* image = go->GetComponent<Image>()) out.emplace_back("sprite", image->sprite.path());
    if (auto* graphic = go->GetComponent<Graphic>()) out.emplace_back("alpha", Str(graphic->color.a));
    if (auto* group = go->GetComponent<CanvasGroup>()) out.emplace_back("groupAlpha", Str(group->alpha));
}

const bool kBridges = [] {
    Animation::AddAlphaTarget(SetAlpha);
    Animation::AddSpriteTarget(SetSprite);
    Driver::AddDumpHook(DumpPicture);
    return true;
}();

}  // namespace

}  // namespace engine
