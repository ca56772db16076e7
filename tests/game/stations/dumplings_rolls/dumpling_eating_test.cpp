// The dumpling eating station on the simulated clock: finished from the start, three dips in
// any order and then bites, loud and muted; a second touch of the dish in one hold; a dumpling
// let go before it reaches the sauce.
#include "game/stations/dumplings_rolls/dumpling_eating_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/ui/image.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::DumplingEatingScene;
using game::Item;

struct DumplingEatingTest : support::StationTest {
    void Open(bool muted = false) { StationTest::Open("Dumpling Eating Scene", muted, 0.6 + 2 * kStep); }

    DumplingEatingScene& Station() { return *h.Find("SceneManager")->GetComponent<DumplingEatingScene>(); }
    engine::Transform& Undipped() { return *Station().dumplings; }
    GameObject* Nth(int i) { return Undipped().GetChild(i)->gameObject(); }
    std::string PathOf(GameObject* go) { return go->Path(); }
    // Held onto the dish until it is dipped, then let go.
    double Dip(GameObject* dumpling) {
        const int before = Station().dipped();
        const double at = CarryOnto(PathOf(dumpling), "Soya Sauce", [&, before] { return Station().dipped() > before; }, true);
        EXPECT_GE(at, 0) << "never dipped";
        return at;
    }
    void ExpectHintFromFirstUndipped() {
        ExpectNear(HintPoint("helpStartPos"), Undipped().GetChild(0)->position() + DumplingEatingScene::kHintFromOffset);
        const Vec3 dish = Station().soyaSauce->position();
        ExpectNear(HintPoint("helpEndPos"), {dish.x - 0.5f, dish.y - 0.5f, dish.z});
    }
};

struct DumplingEatingRun : DumplingEatingTest, testing::WithParamInterface<bool> {};

TEST_P(DumplingEatingRun, ThreeDipsThenBites) {
    const bool muted = GetParam();
    Open(muted);
    DumplingEatingScene& s = Station();
    auto heard = [&](std::map<std::string, int> expected) {
        if (muted) expected.clear();
        EXPECT_EQ(Played(), expected);
    };
    // Finished already; the particles came at 0.6 s; the hint goes to the sauce.
    EXPECT_TRUE(game::Constants::dumplingsDone);
    EXPECT_TRUE(s.particles->activeSelf());
    EXPECT_TRUE(Hint().isShowingHelp);
    ExpectHintFromFirstUndipped();
    EXPECT_FALSE(s.eatNow->activeSelf());
    EXPECT_FALSE(s.biteButton->activeSelf());
    EXPECT_FALSE(h.Find("Next Button")->activeSelf());

    // In another order than they lie: the middle one, the last, the first.
    GameObject* order[] = {Nth(1), Nth(2), Nth(0)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GameObject* d = order[i];
        const Vec3 home = d->transform()->position();
        Dip(d);
        h.Frame();
        EXPECT_EQ(s.dipped(), i + 1);
        EXPECT_EQ(d->transform()->parent(), s.plate.get());
        ExpectNear(d->transform()->position(), home);
        EXPECT_FALSE(d->GetComponent<Item>()->canDrag);
        EXPECT_EQ(d->GetComponent<engine::BoxCollider2D>(), nullptr);
        EXPECT_EQ(d->GetComponent<engine::Image>()->sprite.path(), s.dumplingWithSauceImg.path());
        heard({{"pick", 1}, {"dip", 1}, {"voice over", 1}});
        if (i < 2) {
            EXPECT_TRUE(Hint().isShowingHelp);
            ExpectHintFromFirstUndipped();
            EXPECT_FALSE(s.eatNow->activeSelf());
        }
    }
    // All three: the prompt and the bite area on top, no hint any more.
    EXPECT_EQ(Undipped().childCount(), 0);
    EXPECT_TRUE(s.eatNow->activeSelf());
    EXPECT_TRUE(s.biteButton->activeSelf());
    engine::Transform* area = s.biteButton->transform();
    EXPECT_EQ(area->GetSiblingIndex(), area->parent()->childCount() - 1);
    EXPECT_FALSE(Hint().isShowingHelp);
    EXPECT_FALSE(s.helpOnRelease());

    // Each tap leaves a mark over the food with a bite sound; the first brings the next button.
    const int before = s.plate->childCount();
    ASSERT_TRUE(Tap("Bite Button"));
    EXPECT_EQ(s.plate->childCount(), before + 1);
    EXPECT_EQ(s.plate->GetChild(s.plate->childCount() - 1)->gameObject()->name(), "Bite");
    EXPECT_FALSE(s.eatNow->activeSelf());
    EXPECT_TRUE(h.Find("Next Button")->activeSelf());
    EXPECT_EQ(s.settingsButton->storedNextScene(), "Selection Scene");
    heard({{"bite", 1}});
    ASSERT_TRUE(Tap("Bite Button"));
    EXPECT_EQ(s.plate->childCount(), before + 2);
    heard({{"bite", 1}});
}

INSTANTIATE_TEST_SUITE_P(Sound, DumplingEatingRun, support::LoudAndMuted(), support::SoundName);

// Touching the dish again in the same hold dips once.
TEST_F(DumplingEatingTest, OneHoldDipsOnce) {
    Open();
    DumplingEatingScene& s = Station();
    GameObject* d = Nth(0);
    const int before = s.dipped();
    ASSERT_GE(CarryOnto(PathOf(d), "Soya Sauce", [&] { return s.dipped() > before; }), 0);
    Played();
    s.gameObject()->SendMessage("ItemOnTriggerEnter", engine::Value(static_cast<engine::Object*>(s.soyaSauce->gameObject())));
    EXPECT_EQ(s.dipped(), 1);
    EXPECT_TRUE(Played().empty());
    h.driver().Release();
    EXPECT_EQ(s.dipped(), 1);
    EXPECT_EQ(d->transform()->parent(), s.plate.get());
}

// A dumpling let go before the dish goes back with the drop sound, undipped, and the hint
// shows again a second later.
TEST_F(DumplingEatingTest, AnUndippedDumplingGoesBack) {
    Open();
    DumplingEatingScene& s = Station();
    GameObject* d = Nth(1);
    const Vec3 home = d->transform()->position();
    h.Advance(1);
    DropAway(PathOf(d), 640, 600);
    h.Frame();
    EXPECT_EQ(Played(), (std::map<std::string, int>{{"pick", 1}, {"drop", 1}}));
    EXPECT_EQ(s.dipped(), 0);
    EXPECT_EQ(d->transform()->parent(), s.dumplings.get());
    ExpectNear(d->transform()->position(), home);
    EXPECT_TRUE(d->GetComponent<Item>()->canDrag);
    EXPECT_NE(d->GetComponent<engine::BoxCollider2D>(), nullptr);
    h.Advance(0.9);
    EXPECT_FALSE(HintShown());
    h.Advance(0.3);
    EXPECT_TRUE(HintShown());
    EXPECT_FALSE(s.eatNow->activeSelf());
}

}  // namespace
