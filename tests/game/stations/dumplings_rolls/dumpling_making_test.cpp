// The dumpling press's own steps (its rounds, hints, guards and dish are the wrapping block's,
// tested on both its stations in tests/game/stations/common/wrapping_station_test.cpp): a tap
// shuts the press for a second with its closing sound, then it opens with the dumpling in it;
// a tap before the filling leaves it open and silent.
#include "game/stations/dumplings_rolls/dumpling_making_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "tests/support/station_fixture.h"

namespace {

using game::DumplingMakingScene;

struct DumplingMakingTest : support::StationTest, testing::WithParamInterface<bool> {
    DumplingMakingScene& Station() { return *h.Find("SceneManager")->GetComponent<DumplingMakingScene>(); }
    std::string PressPicture() { return Station().pressImage->sprite.path(); }
    void Put(const std::string& item, const std::function<bool()>& taken) {
        EXPECT_GE(CarryOnto(item, "Press", taken, true), 0) << item << " was not taken by the press";
    }
};

TEST_P(DumplingMakingTest, ThePressShutsForASecond) {
    const bool muted = GetParam();
    Open("Dumpling Making Scene", muted, 0.6);
    DumplingMakingScene& s = Station();
    auto heard = [&](std::map<std::string, int> expected) {
        if (muted) expected.clear();
        EXPECT_EQ(Played(), expected);
    };
    // Tapped before the filling: still open, nothing played.
    ASSERT_TRUE(Tap("Press"));
    Put("Bread", [&] { return s.breadInPress->activeSelf(); });
    Played();
    ASSERT_TRUE(Tap("Press"));
    EXPECT_EQ(PressPicture(), s.pressOpenSprite.path());
    heard({});

    Put("Spoon", [&] { return s.minceInPress->activeSelf(); });
    Played();
    ASSERT_TRUE(Tap("Press"));
    EXPECT_EQ(PressPicture(), s.pressClosedSprite.path());
    EXPECT_FALSE(s.breadInPress->activeSelf());
    EXPECT_FALSE(s.minceInPress->activeSelf());
    heard({{"press_close", 1}});
    h.Advance(DumplingMakingScene::kPressClosed - 2 * kStep);
    EXPECT_EQ(PressPicture(), s.pressClosedSprite.path());
    EXPECT_FALSE(s.dumplingInPress->activeSelf());
    heard({});
    h.Advance(3 * kStep);
    EXPECT_EQ(PressPicture(), s.pressOpenSprite.path());
    EXPECT_TRUE(s.dumplingInPress->activeSelf());
    heard({{"press_open", 1}, {"voice over", 1}});
}

INSTANTIATE_TEST_SUITE_P(Sound, DumplingMakingTest, support::LoudAndMuted(), support::SoundName);

}  // namespace
