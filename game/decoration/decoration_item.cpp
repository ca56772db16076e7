/*
 * Fills a shared thumbnail bar with one category's numbered choices and puts the tapped choice on
 * the dish. ShowSubItems empties the bar and gives each new thumbnail button a listener that
 * passes its number to ApplyItem. ApplyItem then changes the picture of respectiveItem, undoes the
 * newest topping, or copies respectiveItem as a new topping. Thumbnails and toppings can be
 * destroyed from outside this class, so both lists are checked with Alive before their objects are
 * used.
 */
#include "game/decoration/decoration_item.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "game/decoration/decoration_sub_item.h"
#include "game/decoration/panning_tools.h"
#include "game/frame/sfx.h"

namespace game {

using engine::GameObject;
using engine::Str;
using engine::Transform;
using engine::Vec2;

namespace {
// The second picture rides along with the topping, practically invisible.
constexpr engine::Color kBakedColor{1, 1, 1, 0.01f};
// The least a finger must find to take hold of a topping; a sprinkle is drawn smaller.
constexpr float kLeastTouch = 96;

// A destroyed object can still be reached until the frame ends, so a set reference is not enough:
// one already on its way out counts as gone.
bool Alive(const engine::Ref<GameObject>& go) {
    return go && !go->IsDestroying();
}
}  // namespace

void DecorationItem::Describe(engine::TypeInfo<DecorationItem>& t) {
    t.Base<engine::Script>();
    t.Field("itemName", &DecorationItem::itemName);
    t.Field("itemCode", &DecorationItem::itemCode);
    t.Field("subItemsCount", &DecorationItem::subItemsCount);
    // Choices are numbered from 1, so a count below 1 would leave nothing to show or apply.
    t.AtLeast("subItemsCount", 1);
    t.Field("isReplaceable", &DecorationItem::isReplaceable);
    t.Field("isOptional", &DecorationItem::isOptional);
    t.Field("canUndo", &DecorationItem::canUndo);
    t.Field("allowMultiple", &DecorationItem::allowMultiple);
    t.Required("folderName", &DecorationItem::folderName);
    t.Field("resourcesPath", &DecorationItem::resourcesPath);
    t.Required("subItemsGrid", &DecorationItem::subItemsGrid);
    t.Field("thumbnailsSpace", &DecorationItem::thumbnailsSpace);
    t.Required("gridElement", &DecorationItem::gridElement);
    t.Required("respectiveItem", &DecorationItem::respectiveItem);
    t.Field("showOnStart", &DecorationItem::showOnStart);
    t.Field("itemSound", &DecorationItem::itemSound);
    t.Field("panningTools", &DecorationItem::panningTools);
    t.Field("additionalEvent", &DecorationItem::additionalEvent);
    t.Field("selectedSubItemNum", &DecorationItem::selectedSubItemNum);
    t.Method("ShowSubItems", &DecorationItem::ShowSubItems);
    t.Method("ApplyItem", &DecorationItem::ApplyItem);
    t.Method("ItemClicked", &DecorationItem::ItemClicked);
    t.Method("HideSubItems", &DecorationItem::HideSubItems);
}
ENGINE_REGISTER(DecorationItem)

std::string DecorationItem::ThumbPath(int n) const {
    // The parts are joined as they stand, so resourcesPath brings its own trailing slash: "Food/"
    // and "Plates" with n = 3 give "Food/Plates/Thumbs/3".
    return Str(resourcesPath, folderName, "/Thumbs/", n);
}
std::string DecorationItem::ImagePath(int n) const {
    return Str(resourcesPath, folderName, "/Images/", n);
}
std::string DecorationItem::BakedImagePath(int n) const {
    return Str(resourcesPath, folderName, "/Baked Images/", n);
}

void DecorationItem::Start() {
    GameObject* go = GameObject::Find("Sfx");
    // A scene without the object leaves sfx null; the places that play a sound check for that and
    // stay silent.
    sfx = go ? go->GetComponent<Sfx>() : nullptr;
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        button->onClick.AddListener(this, [this] { ItemClicked(); });
    } else {
        engine::Log::Error(Str("DecorationItem on \"", gameObject()->Path(), "\": no Button to open the category with"));
    }
    // Remembered so that ShowSubItems can put the bar back here however far it has been moved
    // since.
    subItemsGridPos = subItemsGrid->anchoredPosition();
    undoSound = engine::Resources::Clip(kUndoSound);
    // If Stage has already filled the bar, ShowSubItems finds its thumbnails there and returns at
    // once.
    if (showOnStart) ShowSubItems();
}

void DecorationItem::Stage() {
    if (!showOnStart) return;
    // ShowSubItems moves the grid to this position, so it has to be recorded here too, in case
    // Start has not run yet.
    subItemsGridPos = subItemsGrid->anchoredPosition();
    ShowSubItems();
}

bool DecorationItem::isShowingSubItems() const {
    // One live thumbnail still under the grid is enough. Those being destroyed do not count, so
    // the answer changes at once, not at the end of the frame.
    return std::any_of(thumbnails_.begin(), thumbnails_.end(), [this](const engine::Ref<GameObject>& t) {
        return Alive(t) && t->transform()->parent() == subItemsGrid.get();
    });
}

std::vector<GameObject*> DecorationItem::placed() const {
    std::vector<GameObject*> out;
    // Toppings destroyed by the tool panel stay in the list as dead entries; they are skipped here
    // and only Undo drops them.
    for (const auto& t : subItemsList)
        if (Alive(t)) out.push_back(t.get());
    return out;
}

engine::Sprite DecorationItem::Picture(const std::string& path) const {
    // Callers test the returned sprite: an empty one makes ApplyItem keep the old picture and
    // Place add no topping.
    if (!engine::Resources::Exists(path)) {
        engine::Log::Error(Str("DecorationItem on \"", gameObject()->Path(), "\": no picture at resource path \"",
                               path, "\""));
        return {};
    }
    return engine::Resources::Picture(path);
}

void DecorationItem::ItemClicked() {
    ShowSubItems();
}

void DecorationItem::ShowSubItems() {
    // The bar remembers who filled it through the thumbnails themselves: another category's
    // fill destroys them, so a category shows again exactly when its own are gone.
    if (isShowingSubItems()) return;
    // Sound and panel come after the early return, so tapping the category already on show is
    // silent and leaves the tool panel as it is.
    if (sfx) sfx->PlayButtonSound();
    if (panningTools) panningTools->Hide();

    Transform* grid = subItemsGrid.get();
    grid->SetAnchoredPosition(subItemsGridPos);
    if (auto* layout = grid->gameObject()->GetComponent<engine::LayoutGroup>()) layout->spacing = thumbnailsSpace;
    // Clears every child of the grid, whoever made it. Going from the last down keeps the
    // remaining indexes valid even if a child leaves the list.
    for (int i = grid->childCount() - 1; i >= 0; --i) {
        GameObject* old = grid->GetChild(i)->gameObject();
        // Out of the layout now; gone at the end of the frame.
        old->SetActive(false);
        engine::Destroy(old);
    }

    // Entries from an earlier fill point to thumbnails that are gone by now.
    thumbnails_.clear();
    for (int n = 1; n <= subItemsCount; ++n) {
        GameObject* thumb = engine::Instantiate(gridElement, grid);
        // Stopping here keeps the thumbnails already made, and the category then counts as shown.
        // If the very first one fails, the bar stays empty and the next tap tries again.
        if (!thumb) {
            engine::Log::Error(Str("DecorationItem on \"", gameObject()->Path(), "\": cannot make a thumbnail from \"",
                                   gridElement.path(), "\""));
            return;
        }
        thumb->SetActive(true);
        thumb->SetName(std::to_string(n));
        if (auto* image = thumb->GetComponent<engine::Image>()) {
            // A missing picture is logged, but its thumbnail stays and can be tapped, so the later
            // choices keep their numbers.
            image->sprite = Picture(ThumbPath(n));
            image->SetNativeSize();
        }
        // n is captured by value: each button keeps its own number after the loop has moved on.
        if (auto* button = thumb->GetComponent<engine::Button>())
            button->onClick.AddListener(this, [this, n] { ApplyItem(n); });
        thumbnails_.emplace_back(thumb);
    }
}

void DecorationItem::HideSubItems() {
    // The bar may be showing another category, whose thumbnails and tool panel must be left alone.
    if (!isShowingSubItems()) return;
    for (auto& t : thumbnails_) {
        if (!Alive(t)) continue;
        t->SetActive(false);
        engine::Destroy(t.get());
    }
    thumbnails_.clear();
    if (panningTools) panningTools->Hide();
}

void DecorationItem::PlaySound(int n) {
    // For an optional category choice 1 only sounds like an undo; whether ApplyItem really undoes
    // depends on canUndo and isReplaceable.
    const bool undo = n == 1 && (isOptional || canUndo);
    const engine::AudioClip& clip = undo ? undoSound : itemSound;
    if (sfx && clip) sfx->PlaySoundEffect(clip);
}

void DecorationItem::ApplyItem(int n) {
    // With subItemsCount 5, choices 1 to 5 pass. 0 or 6 is logged and leaves the selection, the
    // dish and additionalEvent untouched.
    if (n < 1 || n > subItemsCount) {
        engine::Log::Error(Str("DecorationItem on \"", gameObject()->Path(), "\": no choice ", n, " (it has 1 to ",
                               subItemsCount, ")"));
        return;
    }
    selectedSubItemNum = n;
    PlaySound(n);
    // Tested before canUndo, so a replaceable category applies choice 1 as a picture like the
    // others.
    if (isReplaceable) {
        if (engine::Sprite picture = Picture(ImagePath(n))) {
            if (auto* image = respectiveItem->GetComponent<engine::Image>()) image->sprite = picture;
            respectiveItem->SetActive(true);
        }
    } else if (n == 1 && canUndo) {
        Undo();
    } else {
        Place(n);
    }
    // Fires for each choice in range, even when a picture was missing or there was nothing to
    // undo.
    additionalEvent.Invoke();
}

void DecorationItem::Remove(GameObject* topping) {
    // Forget clears the panel's selection only if it is this topping; another selected topping
    // stays selected.
    if (panningTools) panningTools->Forget(topping->transform());
    engine::Destroy(topping);
}

void DecorationItem::Undo() {
    // A topping thrown away with the tools is no longer there to undo: the last one still on
    // the dish goes instead.
    while (!subItemsList.empty() && !Alive(subItemsList.back())) subItemsList.pop_back();
    if (subItemsList.empty()) return;
    // With A, B and C placed and C already thrown away, the loop drops C, this removes B, and A
    // stays for the next undo.
    Remove(subItemsList.back().get());
    subItemsList.pop_back();
}

void DecorationItem::Place(int n) {
    // Loaded before anything is removed, so a missing picture does not cost the dish the topping
    // it already has.
    const engine::Sprite picture = Picture(ImagePath(n));
    if (!picture) return;
    Transform* parent = respectiveItem->transform()->parent();
    // The name is also the key for finding a duplicate: choice 3 of "Cherry" is "3-Cherry".
    // Categories that share an itemName and a parent would replace each other's toppings.
    const std::string name = Str(n, "-", itemName);
    if (!allowMultiple) {
        for (int i = 0; i < parent->childCount(); ++i) {
            GameObject* same = parent->GetChild(i)->gameObject();
            // A topping removed earlier in this frame may still be among the children and must not
            // be taken for the live one. The removed topping's entry in subItemsList goes dead and
            // is dropped later by Undo.
            if (same->name() == name && !same->IsDestroying()) {
                Remove(same);
                break;
            }
        }
    }

    GameObject* topping = engine::Instantiate(respectiveItem.get(), parent);
    if (!topping) return;  // the copy has said why
    topping->SetName(name);
    // Only a first position: a DecorationSubItem on the copy moves it to a random spot in its
    // Start.
    topping->transform()->SetPosition(respectiveItem->transform()->position());
    // A panel already set on the copied object wins over this category's own.
    if (auto* sub = topping->GetComponent<DecorationSubItem>(); sub && !sub->panningTools)
        sub->panningTools = panningTools;
    topping->SetActive(true);
    if (auto* image = topping->GetComponent<engine::Image>()) {
        image->sprite = picture;
        image->SetNativeSize();
    }
    const Vec2 size = topping->transform()->sizeDelta();
    // Measured after SetNativeSize, so it is the picture's own size. One short side is enough: a
    // 60 x 120 topping gets a 96 x 120 pad.
    if (size.x < kLeastTouch || size.y < kLeastTouch) {
        // An invisible pad around a small topping; its touches go to the topping.
        GameObject* pad = GameObject::Create("Touch Area", topping->transform());
        pad->transform()->MakeRect();
        pad->transform()->SetSizeDelta({std::max(size.x, kLeastTouch), std::max(size.y, kLeastTouch)});
        pad->transform()->SetPosition(topping->transform()->position());
        pad->AddComponent<engine::Image>()->color = engine::Color{1, 1, 1, 0};
    }

    // A plain picture, not a second topping: it must not catch the finger and wander off
    // the one it belongs to.
    if (engine::Sprite baked = Picture(BakedImagePath(n))) {
        // As a child of the topping it follows every drag, turn and zoom.
        GameObject* second = GameObject::Create(std::to_string(n), topping->transform());
        second->transform()->MakeRect();
        second->transform()->SetPosition(topping->transform()->position());
        auto* image = second->AddComponent<engine::Image>();
        image->sprite = baked;
        image->color = kBakedColor;
        image->raycastTarget = false;
        image->SetNativeSize();
    }

    // New toppings go to the back; Undo and placed() rely on that order.
    subItemsList.emplace_back(topping);
    // The new topping becomes the one the tools act on, but the panel is not opened here.
    if (panningTools) panningTools->selectedItem = topping->transform();
}

}  // namespace game
