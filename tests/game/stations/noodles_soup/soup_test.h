#pragma once

// The soup making scene opened and walked as a player would, up to each of its stages: shared
// by the soup station's tests and the slurry panel's.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/drive/driver.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/frame/item.h"
#include "game/stations/noodles_soup/slurry_making_scene.h"
#include "game/stations/noodles_soup/soup_making_scene.h"
#include "tests/support/station_fixture.h"

namespace soup {

using engine::GameObject;
using engine::Vec3;
using game::Item;
using game::SoupMakingScene;

inline constexpr const char* kPanelJug = "Canvas/Slurry Making/Item Place/Water Jug";
inline constexpr const char* kPanelSpoon = "Canvas/Slurry Making/Spoon Place/Spoon";
inline constexpr const char* kPotSpoon = "Canvas/Spoon Place/Spoon";

struct SoupTest : support::StationTest {
    void Open(bool muted = false) { StationTest::Open("Soup Making Scene", muted, 0.6); }

    SoupMakingScene& Station() { return *h.Find("SceneManager")->GetComponent<SoupMakingScene>(); }
    game::SlurryMakingScene& Panel() { return *h.Find("Slurry Making")->GetComponent<game::SlurryMakingScene>(); }
    Item& ItemOf(const std::string& name) { return *h.Find(name)->GetComponent<Item>(); }
    Item& PotSpoon() { return *Station().spoon->GetComponent<Item>(); }
    engine::Button& PowerButton() { return *h.Find("Power Button")->GetComponent<engine::Button>(); }
    float Alpha(GameObject* go) { return go->GetComponent<engine::Image>()->color.a; }
    bool Blocked() { return Station().blocker->activeSelf(); }

    // Carries `item` onto `target` as soon as it can be taken, and lets go; the time it was taken.
    double Put(const std::string& item, const std::string& target, const std::function<bool()>& taken) {
        EXPECT_TRUE(h.AdvanceUntil([&] { return ItemOf(item).canDrag; }, 10)) << item << " never offered";
        const double at = CarryOnto(item, target, taken, true);
        EXPECT_GE(at, 0) << item << " was not taken";
        return at;
    }
    double PourWater() {
        EXPECT_TRUE(Tap("Power Button"));
        return Put("Water Jug", "Pot", [&] { return Station().addingIng(); });
    }
    void AddIngredients() {
        for (const char* name : {"Chicken", "Onions", "Carrots", "Cabbage"})
            Put(name, "Pot", [&] { return Station().addingIng(); });
    }
    void Season() {
        for (const char* name : {"Salt", "Pepper", "Soya Sauce"}) Put(name, "Pot", [&] { return Station().addingIng(); });
    }
    // From the start to the slurry panel taking over.
    void ToThePanel() {
        PourWater();
        AddIngredients();
        Season();
        ASSERT_TRUE(h.AdvanceUntil([&] { return h.Find("Slurry Making") && h.Find("Slurry Making")->activeSelf(); }, 15));
    }
    // The spoon moved about in the panel's bowl, a step a frame, for `seconds`.
    void StirInTheBowl(double seconds) {
        float x = 0, y = 0;
        std::string why;
        ASSERT_TRUE(engine::Driver::ScreenPointOf("Bowl", x, y, why)) << why;
        const double end = h.now() + seconds;
        for (int i = 0; h.now() < end; ++i) h.driver().Move(x + (i % 2 ? 30.0f : -30.0f), y);
    }
    // The panel from its start to the soup controller back with the slurry bowl.
    void MakeTheSlurry() {
        Put("Flour", "Bowl", [&] { return Panel().addingIng(); });
        Put(kPanelJug, "Bowl", [&] { return Panel().addingIng(); });
        ASSERT_TRUE(h.AdvanceUntil([&] { return Panel().mixingAllowed(); }, 10));
        ASSERT_GE(CarryOnto(kPanelSpoon, "Bowl", [&] { return Panel().inVessel(); }), 0);
        StirInTheBowl(6);
        h.driver().Release();
        ASSERT_TRUE(h.AdvanceUntil([&] { return Station().isActiveAndEnabled(); }, 2));
    }
    // Through the slurry's pour to the spoon offered; the time the slurry was taken.
    double PourTheSlurry() {
        return Put("Slurry", "Pot", [&] { return Station().addingIng(); });
    }
};

}  // namespace soup
