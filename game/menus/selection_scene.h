#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/script.h"
#include "game/ads/ads_facade.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class DialogsScript;
class Sfx;

// The dish table: eight dishes on two pages, each finished one standing in place of its
// button, and the feast once all eight are done. The finished dishes are only borrowed from
// "Done Items": whichever way the table is left (a dish choice, home, restart), they go back
// into it and it survives the scene load.
class SelectionScene : public engine::Script {
    ENGINE_COMPONENT(SelectionScene)

public:
    // The dishes' buttons; child 1 of each marks where and how large the finished dish stands.
    engine::Ref<engine::GameObject> tea;
    engine::Ref<engine::GameObject> noodles;
    engine::Ref<engine::GameObject> soup;
    engine::Ref<engine::GameObject> dumplings;
    engine::Ref<engine::GameObject> springRolls;
    engine::Ref<engine::GameObject> soupNoodles;
    engine::Ref<engine::GameObject> rice;
    engine::Ref<engine::GameObject> orangeChicken;

    engine::Ref<engine::GameObject> doneItems;  // found or made at scene start
    engine::Ref<engine::Transform> table;       // kept for the scene file; nothing reads it
    engine::Ref<engine::GameObject> logo;
    engine::Ref<engine::GameObject> rays;
    engine::Ref<engine::GameObject> glitterParticles;
    engine::Ref<engine::GameObject> eatNow;
    engine::Ref<engine::GameObject> finalMenu;
    engine::Ref<engine::GameObject> settingsButton;

    engine::Ref<engine::GameObject> newSelection;  // the second page
    engine::Ref<engine::GameObject> backBtn;
    engine::Ref<engine::GameObject> blackBg;  // page fade and exit cover
    engine::Ref<engine::GameObject> blocker;  // swallows taps in the first half of the fade

    std::vector<engine::Ref<engine::GameObject>> tags;

    engine::Ref<DialogsScript> dialogs;
    engine::Ref<engine::GameObject> moreGames;

    void Start() override;
    void OnDestroy() override;
    void Stage() override;

    void TeaClicked();
    void NoodlesClicked();
    void SoupClicked();
    void DumplingsClicked();
    void SpringRollsClicked();
    void SoupNoodlesClicked();
    void RiceClicked();
    void OrangeChickenClicked();
    void NextClicked();
    void BackClicked();
    void MoreGamesClicked();
    void ShowRateDialog();
    void AnimateTags();

    // The finished dishes placed in this visit.
    int placedCount() const { return finalItemCount; }

    // The names of the finished dishes inside "Done Items", in dish order.
    static const std::vector<std::string>& FinalNames();

private:
    struct Dish;
    static const std::vector<Dish>& Dishes();

    void OnNextClick(const std::string& sceneName);
    void SetUpFinalItem(engine::Transform* finalItem, engine::GameObject* button);
    // Puts each finished dish of doneItems in place of its button.
    void PlaceFinalItems();
    void FindOrMakeDoneItems();
    // Gives the placed dishes back to "Done Items" and keeps it across scene loads; idempotent.
    void ParkDoneItems();
    void StartFeast();
    void OfferRate();
    void ChangePage(bool toSecond);

    engine::Ref<engine::Transform> finalTea;
    engine::Ref<engine::Transform> finalNoodles;
    engine::Ref<engine::Transform> finalSoup;
    engine::Ref<engine::Transform> finalDumplings;
    engine::Ref<engine::Transform> finalSpringRolls;
    engine::Ref<engine::Transform> finalSoupNoodles;
    engine::Ref<engine::Transform> finalRice;
    engine::Ref<engine::Transform> finalOrangeChicken;

    engine::Ref<Sfx> sfx;
    int finalItemCount = 0;  // finished dishes placed in this visit
    int unloadingListener = 0;
    engine::Ref<AdsFacade> adsManager;
};

}  // namespace game
