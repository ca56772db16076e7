// Bite eating on the bite lab, once per eating scene's row of values, loud and muted: the dish
// marked finished at the start, the hint and the next button, the particles, and bite marks
// under the finger drawn over the food, stacking where the finger taps again.
#include "game/stations/common/eating_station.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/drive/driver.h"
#include "engine/platform/screen.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/settings_button.h"
#include "game/frame/stored_keys.h"
#include "game/labs/bite_lab.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using game::BiteLab;
using game::Constants;
using Eater = game::EatingStation::Eater;

// One parameter row: the eater to switch the lab to, the stored string it starts with, and what
// the station should show at its start and after a bite.
struct Row {
    const char* name;
    Eater eater;
    const char* noodles;  // the stored "Noodles" string
    // A pointer to the static flag, so the test reads the value the station has set by then, not a
    // copy taken when the table was built.
    bool* done;
    bool blink;
    bool nextAtStart;
    bool biteStopsHint;
};

// Both noodle rows use the same eater and differ only in the stored string, which must lead to
// different flags. Dumplings is the one row that starts with neither hint nor next button.
const Row kRows[] = {
    {"Dumplings", Eater::DumplingEating, "", &Constants::dumplingsDone, false, false, false},
    {"Noodles", Eater::NoodlesEating, "Egg", &Constants::noodlesDone, true, true, true},
    {"SoupNoodles", Eater::NoodlesEating, "Soup", &Constants::soupNoodlesDone, true, true, true},
    {"SpringRolls", Eater::SpringRollsEating, "", &Constants::springRollsDone, true, true, true},
    {"Plate", Eater::PlateEating, "", &Constants::riceDone, true, true, true},
};

struct BiteTest : support::StationTest {
    BiteLab& Lab() { return *Find("SceneManager")->GetComponent<BiteLab>(); }
    engine::Transform* Plate() { return Find("Plate")->transform(); }
    int Marks() {
        int n = 0;
        for (int i = 0; i < Plate()->childCount(); ++i) n += Plate()->GetChild(i)->gameObject()->name() == "Bite";
        return n;
    }
    void TapAt(float x, float y) {
        h.driver().Press(x, y);
        h.driver().Release();
    }
    // Returns through references because ASSERT_TRUE needs a void function. On failure x and y
    // keep the caller's values and the caller runs on.
    void Point(const std::string& name, float& x, float& y) {
        std::string why;
        ASSERT_TRUE(engine::Driver::ScreenPointOf(name, x, y, why)) << why;
    }
};

struct BiteRun : BiteTest, testing::WithParamInterface<std::tuple<Row, bool>> {};

TEST_P(BiteRun, FinishedAtTheStartThenBitesWhereTheFingerIs) {
    const auto& [row, muted] = GetParam();
    // Written before the lab opens, and the eater set before the first frame, so the station
    // starts with both in place.
    game::StoredKeys::noodles.Write(row.noodles);
    Open("Bite Lab", muted);
    Lab().Use(row.eater);
    h.Frame();

    // Finished before a single bite; no other dish is.
    EXPECT_TRUE(*row.done);
    // Adds the five flags as 0 or 1. With the row's own flag already known to be true, a sum of 1
    // means the other four are false.
    int finished = 0;
    for (bool* flag : {&Constants::noodlesDone, &Constants::soupNoodlesDone, &Constants::dumplingsDone,
                       &Constants::springRollsDone, &Constants::riceDone})
        finished += *flag;
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Find("Next Button")->activeSelf(), row.nextAtStart);
    if (row.nextAtStart) {
        EXPECT_EQ(Find("Settings Button")->GetComponent<game::SettingsButton>()->storedNextScene(), "Selection Scene");
    }
    EXPECT_EQ(Hint().isShowingHelp, row.blink);
    if (row.blink) ExpectNear(Hint().transform()->position(), Plate()->position() + BiteLab::kHandOffset);
    EXPECT_FALSE(Find("Final Particles")->activeSelf());
    // Stops one step short of the delay, then goes two steps on, so the particles must switch on
    // within that narrow window.
    h.Advance(BiteLab::kParticlesDelay - kStep);
    EXPECT_FALSE(Find("Final Particles")->activeSelf());
    h.Advance(2 * kStep);
    EXPECT_TRUE(Find("Final Particles")->activeSelf());
    if (!row.blink) Hint().ShowBlinkHelp(0);  // the station's own hint, which a bite leaves running
    // Drops the sounds heard so far, so each tap below counts only its own bite.
    Played();

    // Three taps, two on the same spot: each a mark over the food, under the finger, with a bite.
    float x = 0, y = 0;
    Point("Dumpling 2", x, y);
    // Screen points offset from the dumpling's. The last two are equal, to show that a repeated
    // tap adds a mark instead of reusing the old one.
    const float touches[][2] = {{x - 10, y + 5}, {x + 20, y - 8}, {x + 20, y - 8}};
    int n = 0;
    for (const auto& p : touches) {
        SCOPED_TRACE(++n);
        TapAt(p[0], p[1]);
        ASSERT_EQ(Marks(), n);
        // Later siblings draw on top, so the newest mark must be the plate's last child.
        engine::Transform* mark = Plate()->GetChild(Plate()->childCount() - 1);
        EXPECT_EQ(mark->gameObject()->name(), "Bite") << "drawn over every piece of food";
        const engine::Vec2 at = engine::Camera::WorldToScreenPoint(mark->position());
        EXPECT_NEAR(at.x, p[0], 0.5);
        EXPECT_NEAR(at.y, p[1], 0.5);
        EXPECT_FALSE(Find("Eat Now")->activeSelf());
        EXPECT_EQ(Played()["bite"], muted ? 0 : 1);
        EXPECT_EQ(Hint().isShowingHelp, !row.biteStopsHint);
        // Holds for every row from the first tap on: where the button was off at the start, the
        // first bite has to bring it.
        EXPECT_TRUE(Find("Next Button")->activeSelf());
    }
    EXPECT_NEAR(Plate()->GetChild(Plate()->childCount() - 1)->position().x,
                Plate()->GetChild(Plate()->childCount() - 2)->position().x, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Rows, BiteRun, testing::Combine(testing::ValuesIn(kRows), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Row, bool>>& i) {
                             // Gives names such as "SoupNoodlesMuted", unique for each pair of row
                             // and sound setting.
                             return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) ? "Muted" : "Loud");
                         });

// No eater is chosen here, so the lab's own setting applies, and that one marks the spring rolls.
TEST_F(BiteTest, LeavingWithoutABiteStillLeavesTheDishFinished) {
    Open("Bite Lab");
    h.Frame();
    EXPECT_TRUE(Constants::springRollsDone);
    EXPECT_TRUE(Tap("Next Button"));
    h.Advance(0.5);
    EXPECT_TRUE(Constants::springRollsDone);
}

}  // namespace
