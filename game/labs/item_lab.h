#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Item;

// The controller of the item lab: it takes the four item messages the way a station does and
// writes each one on the screen, so that a person playing can watch the protocol.
class ItemLab : public engine::Script {
    ENGINE_COMPONENT(ItemLab)

public:
    static constexpr size_t kHistoryLines = 4;

    engine::Ref<engine::Text> messageText;  // the last message
    engine::Ref<engine::Text> historyText;  // the last few, newest at the bottom

    void SetSelectedItem(Item* item);
    void ItemReleased(Item* item);
    void ItemOnTriggerEnter(engine::GameObject* other);
    void ItemOnTriggerExit(engine::GameObject* other);

    void Start() override;

private:
    void Show(const std::string& line);
    std::string HeldName() const;

    engine::Ref<Item> selectedItem_;
    std::vector<std::string> history_;
};

}  // namespace game
