#pragma once

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class PanningTools;
class Sfx;

// A category button of the decoration: fills the shared thumbnail bar with its choices and
// applies the one tapped, either by changing one picture of the dish (a plate) or by
// placing a new topping on it.
class DecorationItem : public engine::Script {
    ENGINE_COMPONENT(DecorationItem)

public:
    static constexpr const char* kUndoSound = "Sounds/undo";

    std::string itemName;
    int itemCode = 0;
    int subItemsCount = 0;
    bool isReplaceable = false;
    bool isOptional = false;
    bool canUndo = false;
    bool allowMultiple = false;
    std::string folderName;
    std::string resourcesPath;
    engine::Ref<engine::Transform> subItemsGrid;
    float thumbnailsSpace = 9;
    engine::Template gridElement;
    engine::Ref<engine::GameObject> respectiveItem;
    bool showOnStart = false;
    engine::AudioClip itemSound;
    engine::Ref<PanningTools> panningTools;
    engine::Event<> additionalEvent;
    int selectedSubItemNum = 0;

    void Start() override;
    // The thumbnails shown from the start are made ahead with the scene's other pictures.
    void Stage() override;

    // Fills the bar with this category's choices, unless they are what it shows already.
    void ShowSubItems();
    void ApplyItem(int n);
    // The category button's tap.
    void ItemClicked();
    // Empties the bar if it shows this category.
    void HideSubItems();

    bool isShowingSubItems() const;
    // The toppings this category placed that are still on the dish, oldest first.
    std::vector<engine::GameObject*> placed() const;

    // The resource paths of choice n's pictures.
    std::string ThumbPath(int n) const;
    std::string ImagePath(int n) const;
    std::string BakedImagePath(int n) const;

private:
    void Place(int n);
    void Undo();
    // Takes a topping off the dish; the tool panel lets go of it first.
    void Remove(engine::GameObject* topping);
    // The picture at `path`, or an empty one with a log line that names the path.
    engine::Sprite Picture(const std::string& path) const;
    void PlaySound(int n);

    engine::Ref<Sfx> sfx;
    engine::AudioClip undoSound;
    engine::Vec2 subItemsGridPos;
    std::vector<engine::Ref<engine::GameObject>> subItemsList;
    // The thumbnails this category put in the bar; they vanish when another category fills it.
    std::vector<engine::Ref<engine::GameObject>> thumbnails_;
};

}  // namespace game
