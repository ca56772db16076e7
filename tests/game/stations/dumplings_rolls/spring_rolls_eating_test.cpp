// The spring rolls eating station as its scene wires it: finished from the start with the way
// back open, an interstitial when the ads facade is there and none without, bites on the
// plate, and next without a bite returning to the table with the rolls standing in their place.
#include "game/stations/dumplings_rolls/spring_rolls_eating_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "tests/game/frame/fake_ads.h"
#include "tests/support/station_fixture.h"

namespace {

using game::Constants;
using game::FakeAds;

struct SpringRollsEatingTest : support::StationTest {
    engine::Transform* Plate() { return Find("Canvas/Plate")->transform(); }
    int Bites() {
        int n = 0;
        for (int i = 0; i < Plate()->childCount(); ++i) n += Plate()->GetChild(i)->gameObject()->name() == "Bite";
        return n;
    }
};

TEST_F(SpringRollsEatingTest, FinishedAtOnceWithOrWithoutAds) {
    for (bool facade : {false, true}) {
        SCOPED_TRACE(facade ? "with the ads facade" : "without it");
        engine::Ref<FakeAds> ads;
        if (facade) {
            ASSERT_TRUE(h.LoadScene("Selection Scene"));
            ads = FakeAds::Create();
        }
        Constants::springRollsDone = false;
        Open("Spring Rolls Eating Scene");
        h.Frame();
        EXPECT_TRUE(Constants::springRollsDone);
        EXPECT_FALSE(Constants::dumplingsDone);
        if (facade) {
            EXPECT_EQ(ads->interstitials, 1);
        }
        EXPECT_TRUE(h.Find("Next Button")->activeInHierarchy());
        EXPECT_TRUE(Find("Eat Now")->activeSelf());
        EXPECT_FALSE(Find("Final Particles")->activeSelf());
        h.Advance(0.6);
        EXPECT_TRUE(Find("Final Particles")->activeSelf());
        // The hand blinks at the plate.
        h.Advance(0.3);
        EXPECT_TRUE(Hint().isShowingHelp);
        ExpectNear(Hint().transform()->position(), Plate()->position() + game::EatingStation::kHandOffset);

        Played();
        ASSERT_TRUE(Tap("Bite Button"));
        ASSERT_TRUE(Tap("Bite Button"));
        EXPECT_EQ(Bites(), 2);
        EXPECT_FALSE(Find("Eat Now")->activeSelf());
        EXPECT_FALSE(Hint().isShowingHelp);
        EXPECT_EQ(Played(), (std::map<std::string, int>{{"bite", 2}}));
        EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
        if (ads) engine::Destroy(ads->gameObject());
        h.Frame();
    }
}

// Next at once, without a bite: back at the table, the finished rolls stand where the button was.
TEST_F(SpringRollsEatingTest, NextWithoutABiteLeavesTheRollsOnTheTable) {
    Open("Spring Rolls Eating Scene", false, 0.6);
    ASSERT_TRUE(Tap("Next Button"));
    ASSERT_TRUE(h.AdvanceUntil([] { return engine::World::activeScene()->name() == "Selection Scene"; }, 5));
    h.Advance(0.5);
    EXPECT_TRUE(Constants::springRollsDone);
    engine::GameObject* rolls = Find("Final Spring Rolls");
    ASSERT_NE(rolls, nullptr);
    EXPECT_TRUE(rolls->activeSelf());
    EXPECT_FALSE(Find("Canvas/New Selection/Spring Rolls")->activeSelf());
}

}  // namespace
