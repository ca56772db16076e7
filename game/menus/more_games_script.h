#pragma once

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

class Sfx;

// The more-games button, whose picture cycles through the maker's games, and the panel it
// opens with a list of those games.
class MoreGamesScript : public engine::Script {
    ENGINE_COMPONENT(MoreGamesScript)

public:
    engine::Ref<engine::GameObject> moreGamesUI;
    engine::Ref<engine::Transform> scroll;
    engine::Ref<engine::Image> moregamesImage;
    std::vector<engine::Sprite> icons;

    void Start() override;

    void ChangeButtonIcon();
    void MoreGamesClicked();
    // `link` is an address, or a setting holding one: "moreGames[1]" is the second entry of
    // the list "moreGames".
    void GameClicked(const std::string& link);
    void CloseClicked();

    int iconIndex() const { return iconSprNum; }

private:
    void ButtonSound();

    engine::Vec2 scrollRectPos;
    int iconSprNum = 0;
    engine::Ref<Sfx> sfx;
};

}  // namespace game
