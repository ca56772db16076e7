/*
 * Turns item messages into lines of text. SetSelectedItem remembers the item, because the two
 * trigger messages bring only the other object and take the item's name from that memory. All four
 * messages end in Show, which writes the newest line and rebuilds the history.
 */
#include "game/labs/item_lab.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/text.h"
#include "game/frame/item.h"

namespace game {

void ItemLab::Describe(engine::TypeInfo<ItemLab>& t) {
    t.Base<engine::Script>();
    t.Field("messageText", &ItemLab::messageText);
    t.Field("historyText", &ItemLab::historyText);
    t.Message("SetSelectedItem", &ItemLab::SetSelectedItem);
    t.Message("ItemReleased", &ItemLab::ItemReleased);
    t.Message("ItemOnTriggerEnter", &ItemLab::ItemOnTriggerEnter);
    t.Message("ItemOnTriggerExit", &ItemLab::ItemOnTriggerExit);
}
ENGINE_REGISTER(ItemLab)

void ItemLab::Start() {
    if (engine::Text* t = messageText.get()) t->text = "Pick something up";
}

void ItemLab::SetSelectedItem(Item* item) {
    // Kept after release, so a trigger message that comes later still names the item last picked
    // up.
    selectedItem_ = item;
    Show(item->gameObject()->name() + " picked up");
}

void ItemLab::ItemReleased(Item* item) {
    Show(item->gameObject()->name() + " let go");
}

void ItemLab::ItemOnTriggerEnter(engine::GameObject* other) {
    Show(HeldName() + " is over " + other->name());
}

void ItemLab::ItemOnTriggerExit(engine::GameObject* other) {
    Show(HeldName() + " left " + other->name());
}

std::string ItemLab::HeldName() const {
    Item* item = selectedItem_.get();
    return item ? item->gameObject()->name() : "Something";
}

void ItemLab::Show(const std::string& line) {
    if (engine::Text* t = messageText.get()) t->text = line;
    history_.push_back(line);
    // One line is added per call, so dropping one is enough: the fifth line pushes out the first.
    if (history_.size() > kHistoryLines) history_.erase(history_.begin());
    std::string all;
    for (const std::string& l : history_) all += (all.empty() ? "" : "\n") + l;
    if (engine::Text* t = historyText.get()) t->text = all;
}

}  // namespace game
