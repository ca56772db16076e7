// The rolls' mat's own steps (its rounds, hints, guards and dish are the wrapping block's,
// tested on both its stations in tests/game/stations/common/wrapping_station_test.cpp): a tap
// rolls the paper up a picture every quarter second, then the roll lies there to be taken; the
// paper is flat again for the next round.
#include "game/stations/dumplings_rolls/spring_rolls_making_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/frame/item.h"
#include "tests/support/station_fixture.h"

namespace {

using game::Item;
using game::SpringRollsMakingScene;

struct SpringRollsMakingTest : support::StationTest, testing::WithParamInterface<bool> {
    SpringRollsMakingScene& Station() {
        return *h.Find("SceneManager")->GetComponent<SpringRollsMakingScene>();
    }
    std::string PaperPicture() { return Station().paperInPlate->sprite.path(); }
    void Put(const std::string& item, const std::string& target, const std::function<bool()>& taken) {
        EXPECT_GE(CarryOnto(item, target, taken, true), 0) << item << " was not taken by " << target;
    }
};

TEST_P(SpringRollsMakingTest, ThePaperRollsUpAndLiesFlatAgain) {
    const bool muted = GetParam();
    Open("Spring Rolls Making Scene", muted, 0.6);
    SpringRollsMakingScene& s = Station();
    ASSERT_EQ(s.rollAnimSprites.size(), 4u);
    EXPECT_FLOAT_EQ(s.rollUpTime(), 1.0f);

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(testing::Message() << "roll " << round);
        Put("Paper", "Plate", [&] { return s.paperInPlate->gameObject()->activeSelf(); });
        EXPECT_EQ(PaperPicture(), s.paperSprite.path());
        Put("Spoon", "Plate", [&] { return s.minceInPlate->activeSelf(); });
        Played();
        ASSERT_TRUE(Tap("Plate"));
        const double tapped = h.now();
        for (int frame = 0; frame < 4; ++frame) {
            AdvanceTo(tapped + 0.25 * frame + 0.1);
            EXPECT_EQ(PaperPicture(), s.rollAnimSprites[frame].path()) << "at " << 0.25 * frame + 0.1;
            EXPECT_TRUE(s.paperInPlate->gameObject()->activeSelf());
            EXPECT_FALSE(s.rollInPlate->activeSelf());
        }
        EXPECT_TRUE(Played().empty());
        AdvanceTo(tapped + 1 + 2 * kStep);
        EXPECT_FALSE(s.paperInPlate->gameObject()->activeSelf());
        EXPECT_TRUE(s.rollInPlate->GetComponent<Item>()->canDrag);
        EXPECT_EQ(Played()["voice over"], muted ? 0 : 1);

        const int before = s.rolls();
        Put("Canvas/Plate/Roll", "Rolls Plate", [&] { return s.rolls() > before; });
        EXPECT_FALSE(s.paperInPlate->gameObject()->activeSelf());
        EXPECT_EQ(PaperPicture(), s.paperSprite.path());
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, SpringRollsMakingTest, support::LoudAndMuted(), support::SoundName);

}  // namespace
