#pragma once

#include <string>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/stations/common/station_scene.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Item;

// A station that seasons its food from the spice shelf (salt, pepper, soya sauce, offered in
// shelf order) and may then hand its spoon to a stirring controller of the same scene. The
// defaults are the ingredients station's; a station changes its values in its constructor and
// tells what finishing the seasoning does.
class SeasoningStation : public StationScene {
    ENGINE_COMPONENT(SeasoningStation)

public:
    // Where a shaker tips, and the bottle.
    static constexpr float kShakerTilt = -123;
    static constexpr float kBottleTilt = 132;
    // On the clock from the drop: back on the shelf and the next one offered.
    static constexpr float kShakerRun = 2.7f;

    enum class SpiceGuard {
        InPut,         // puttingSpice, tested and set by PutSalt/PutPepper/PutSauce
        InDispatcher,  // isAddingIng, tested and set first for every item that enters
    };
    enum class SauceLayer { Scale, Alpha };
    enum class Finish {
        SpoonHandOff,  // ShowSpoon
        ShelfOut,      // the shelf leaves, then `finishCall` by name
    };

    struct SeasoningValues {
        float shelfInSoundDelay = 1;
        float shelfInDelay = 1;
        bool shelfInFreesInput = false;  // the blocker goes and isAddingIng clears once the shelf is in
        SpiceGuard guard = SpiceGuard::InPut;
        float raiseY = 30;
        bool layerFade = true;  // the salt and pepper layers fade in at the second sprinkle
        engine::Vec3 bottleAt{162, 232, 0};
        float pourSoundDelay = 0;
        SauceLayer sauceLayer = SauceLayer::Scale;
        engine::Vec3 sauceScale{1, 1, 1};
        float sauceDelay = 0.1f;
        // Things added before the first seasoning (the ingredients station's vegetables).
        int countedBefore = 3;
        float finishOutSoundDelay = -1;  // below 0: no shelf-out sound
        Finish finish = Finish::SpoonHandOff;
        float shelfOutX = 655;
        std::string finishCall;
        bool smokeEachSpice = false;  // the smoke object shows after every seasoning
    };
    // Before the spoon comes, the shelf slides out; the ingredients go when the spoon is in.
    struct ShelfOutValues {
        bool shelf = true;
        float soundDelay = 0.4f;
        float x = 686;
    };

    // The stations that season, each with its row of values.
    enum class Seasoner { Ingredients, RiceMaking, NoodlesFrying, SoupMaking };
    static SeasoningValues ValuesOf(Seasoner station);

    // Set in the scene. `spices` and `soyaSauce` are required of every seasoner; the spoon and
    // the smoke only of those whose values use them, so those two are checked where they are used.
    engine::Ref<engine::GameObject> spices;
    engine::Ref<engine::GameObject> salt;
    engine::Ref<engine::GameObject> pepper;
    engine::Ref<engine::GameObject> soyaSauce;
    engine::AudioClip saltSound;
    engine::AudioClip sauceSound;
    engine::AudioClip itemInSound;
    engine::AudioClip itemOutSound;
    engine::Ref<engine::GameObject> spoon;
    engine::Ref<engine::GameObject> mixingScriptObject;
    engine::Ref<engine::GameObject> allIngredients;

    // The seasoning branch; then the station's own dispatch.
    void ItemOnTriggerEnter(engine::GameObject* interactWith) override;

    void ShowSpices();
    void ShowSpoon();

    int count() const { return ingCount; }
    bool puttingSeasoning() const { return puttingSpice; }

protected:
    SeasoningStation() = default;

    // Where the hint ends and, for the bottle, its parent while it pours: bowl, pan or pot.
    virtual engine::Transform* SeasoningTarget() const { return nullptr; }
    // A drop of something else than a seasoning.
    virtual void OwnTriggerEnter(engine::GameObject*) {}
    // After the sauce is in, before the bottle goes back (the fried food shows, ...).
    virtual void SaucePoured() {}

    // Starts the shaker or bottle run for the selected item when it is a seasoning.
    bool AddSeasoning();
    void PutSalt();
    void PutPepper();
    void PutSauce();
    void SpiceAdded();

    SeasoningValues seasoningValues;
    ShelfOutValues shelfOutValues;

    int ingCount = 0;
    bool puttingSpice = false;

private:
    void Shake(engine::GameObject* layer);
    bool Guarded();
    void Offer(int child);
    Item* ShelfItem(int child, const char* block) const;
};

}  // namespace game
