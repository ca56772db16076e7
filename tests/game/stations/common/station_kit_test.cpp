// The parts a station places, each from its template, on the simulated clock: the bar's run,
// its stirring ticks and its reset; the stove's four states, its puffs, its turn-off variants
// and a placement that leaves out the pan's parts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/frame/help.h"
#include "game/frame/sfx.h"
#include "game/stations/common/progress_bar.h"
#include "game/stations/common/stove.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using game::ProgressBar;
using game::Stove;

// A template built on its own in the frame lab, which has the sound player and the hint hand.
struct KitPart : support::StationTest {
    void SetUp() override { Open("Frame Lab"); }
    template <typename T>
    T& Build(const char* path) {
        GameObject* root = engine::SceneLoader::BuildTemplate(path);
        T* part = root ? root->GetComponent<T>() : nullptr;
        if (!part) throw std::runtime_error(std::string(path) + " has no part of that type");
        return *part;
    }
    float X(engine::Transform* t) { return t->localPosition().x; }
};

// ---- the bar

struct BarCase {
    const char* path;
    float start, itemStart, itemEnd;
};

TEST_F(KitPart, ABarRunsFromWhereItsTemplatePutsItToFull) {
    const BarCase cases[] = {{"Prefabs/Station/Progress Bar", -360, -177, 177},
                             {"Prefabs/Station/Stirring Bar", -411, -205.5f, 205.5f}};
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.path);
        ProgressBar& bar = Build<ProgressBar>(c.path);
        EXPECT_FALSE(bar.gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(bar.start(), c.start);
        int full = 0;
        bar.Run(&bar, 8, [&] { ++full; });
        EXPECT_TRUE(bar.gameObject()->activeSelf());
        h.Advance(4);
        EXPECT_NEAR(X(bar.filler), c.start / 2, 1);
        EXPECT_NEAR(X(bar.fillerItem), (c.itemStart + c.itemEnd) / 2, 1);
        EXPECT_FALSE(bar.full());
        h.Advance(4.05);
        EXPECT_NEAR(X(bar.filler), 0, kTol);
        EXPECT_NEAR(X(bar.fillerItem), c.itemEnd, kTol);
        EXPECT_TRUE(bar.full());
        EXPECT_EQ(full, 1);

        bar.Reset();
        EXPECT_FLOAT_EQ(X(bar.filler), c.start);
        EXPECT_FLOAT_EQ(X(bar.fillerItem), c.itemStart);
        bar.Hide();
        EXPECT_FALSE(bar.gameObject()->activeSelf());
    }
}

// Stirring moves the bar a tick at a time; it stops at full, the icon with it, and a reset
// mid-run stops the run where it was.
TEST_F(KitPart, StirringTicksStopAtFullAndAResetEndsARun) {
    ProgressBar& bar = Build<ProgressBar>("Prefabs/Station/Stirring Bar");
    bar.Advance(100);
    EXPECT_FLOAT_EQ(X(bar.filler), -311);
    EXPECT_FLOAT_EQ(X(bar.fillerItem), -105.5f);
    bar.Advance(1000);
    EXPECT_FLOAT_EQ(X(bar.filler), 0);
    EXPECT_FLOAT_EQ(X(bar.fillerItem), 205.5f);
    EXPECT_TRUE(bar.full());
    bar.Advance(10);
    EXPECT_FLOAT_EQ(X(bar.fillerItem), 205.5f);

    bar.Reset();
    int full = 0;
    bar.Run(&bar, 2, [&] { ++full; });
    h.Advance(1);
    bar.Reset();
    h.Advance(2);
    EXPECT_FLOAT_EQ(X(bar.filler), -411);
    EXPECT_EQ(full, 0);
}

// ---- the stove

struct StoveTest : KitPart {
    Stove& Placed() {
        Stove& stove = Build<Stove>("Prefabs/Station/Stove");
        stove.smoke = engine::SceneLoader::BuildTemplate("Prefabs/Station/Smoke");
        stove.bubbles = engine::SceneLoader::BuildTemplate("Prefabs/Station/Water Bubbles")->transform();
        stove.Use(*h.Find("Sfx")->GetComponent<game::Sfx>(), Hint());
        return stove;
    }
    engine::Button& Button(Stove& s) { return *s.powerButton->gameObject()->GetComponent<engine::Button>(); }
    std::string Face(Stove& s) { return s.powerButton->sprite.name(); }
    std::string Burner(Stove& s) {
        return s.transform()->Find("Burner")->gameObject()->GetComponent<engine::Image>()->sprite.name();
    }
    float SmokeY(Stove& s) { return s.smoke->transform()->localPosition().y; }
};

// Off and waiting, on, armed, finished: the button's face, whether it takes a click and what
// the click does, the burner, the sounds and the hand.
TEST_F(StoveTest, FromOffThroughOnAndArmedToFinished) {
    Stove& stove = Placed();
    int on = 0, off = 0;
    stove.WaitForPower(&stove, [&] { ++on; });
    EXPECT_EQ(stove.state(), Stove::State::Off);
    EXPECT_TRUE(Button(stove).enabled());
    support::StationTest::ExpectNear(Hint().transform()->position(),
                                     stove.powerButton->transform()->position() + engine::Vec3{-0.4f, -0.35f, 0});
    EXPECT_TRUE(Hint().isShowingHelp);
    Button(stove).Click();
    EXPECT_EQ(on, 1);

    stove.SwitchOn();
    EXPECT_EQ(stove.state(), Stove::State::On);
    EXPECT_EQ(Face(stove), "power_button_on");
    EXPECT_EQ(Burner(stove), "stove_top_on");
    EXPECT_FALSE(Button(stove).enabled());
    EXPECT_FALSE(Hint().isShowingHelp);
    EXPECT_TRUE(Heard({"switch", "stove_loop"}));

    stove.Heat();
    ASSERT_NE(stove.heatingSource(), nullptr);
    EXPECT_TRUE(stove.heatingSource()->isPlaying());
    EXPECT_TRUE(stove.puffing());
    stove.Arm(&stove, [&] { ++off; });
    EXPECT_EQ(stove.state(), Stove::State::Armed);
    EXPECT_TRUE(Button(stove).enabled());
    EXPECT_TRUE(Hint().isShowingHelp);
    Button(stove).Click();
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 1);

    Played();
    stove.SwitchOff();
    EXPECT_EQ(stove.state(), Stove::State::Finished);
    EXPECT_EQ(Face(stove), "power_button_off");
    EXPECT_EQ(Burner(stove), "stove_top_off");
    EXPECT_FALSE(Button(stove).enabled());
    EXPECT_FALSE(stove.heatingSource()->isPlaying());
    EXPECT_FALSE(stove.puffing());
    EXPECT_FALSE(Hint().isShowingHelp);
    EXPECT_TRUE(Heard({"switch", "boiling_loop"}));
}

// A click once the step it leads to has gone is not heard.
TEST_F(StoveTest, AClickWhoseOwnerIsGoneDoesNothing) {
    Stove& stove = Placed();
    auto* owner = h.Find("SceneManager")->AddComponent<engine::Script>();
    int on = 0;
    stove.WaitForPower(owner, [&] { ++on; });
    engine::World::DestroyImmediate(owner);
    Button(stove).Click();
    EXPECT_EQ(on, 0);
}

// A puff a second after the heat starts and every 4 s after; switched off, a puff under way
// rises and fades to its end and no other starts.
TEST_F(StoveTest, PuffsRepeatUntilTheStoveIsOff) {
    Stove& stove = Placed();
    stove.heat.bubbles = false;
    stove.Heat();
    const double t0 = h.now();
    std::vector<double> puffs;
    float last = SmokeY(stove);
    auto watch = [&](double until) {
        while (h.now() - t0 < until) {
            h.Frame();
            const float y = SmokeY(stove);
            if (std::fabs(y - last) > 5) puffs.push_back(h.now() - t0);  // a new puff starts low
            last = y;
        }
    };
    watch(10);
    stove.SwitchOff();
    watch(16);
    ASSERT_EQ(puffs.size(), 3u);
    EXPECT_NEAR(puffs[0], 1, 2 * kStep);
    EXPECT_NEAR(puffs[1], 5, 2 * kStep);
    EXPECT_NEAR(puffs[2], 9, 2 * kStep);
    EXPECT_NEAR(SmokeY(stove), 66, kTol);
    EXPECT_NEAR(Alpha(stove.smoke), 0, kTol);
}

// What the turn-off stops, fades and puts out, by the station's values.
TEST_F(StoveTest, TheTurnOffByItsValues) {
    struct Case {
        const char* name;
        Stove::OffValues v;
        std::vector<std::string> heard;
        const char* burner;
        const char* face;
    } cases[] = {
        {"boiling water", {}, {"switch", "boiling_loop"}, "stove_top_off", "power_button_off"},
        {"the frying's hum fading, still cooking",
         {Stove::Stop::MainOnly, false, Stove::Fade::StoveSound, 2, true, false, true, false},
         {"stove_loop"},
         "stove_top_on",
         "power_button_off"},
        {"only the sounds", {Stove::Stop::All, true, Stove::Fade::None, 2, true, true, false, true}, {"switch"},
         "stove_top_off", "power_button_on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open("Frame Lab");
        Stove& stove = Placed();
        stove.SwitchOn();
        stove.Heat();
        Played();
        stove.off = c.v;
        stove.SwitchOff();
        std::map<std::string, int> expected;
        for (const std::string& clip : c.heard) ++expected[clip];
        EXPECT_EQ(Played(), expected);
        EXPECT_EQ(Burner(stove), c.burner);
        EXPECT_EQ(Face(stove), c.face);
        EXPECT_EQ(stove.heatingSource()->isPlaying(), c.v.stop != Stove::Stop::All);
    }
}

// A placement that leaves out the pan's smoke or bubbles: heating names what is missing and
// goes on with the rest.
TEST_F(StoveTest, HeatingWithoutThePansPartsNamesThem) {
    Stove& stove = Build<Stove>("Prefabs/Station/Stove");
    stove.Use(*h.Find("Sfx")->GetComponent<game::Sfx>(), Hint());
    engine::Log::ExpectError("which its placement does not set");
    const int before = engine::Log::ErrorCount();
    stove.Heat();
    ASSERT_EQ(engine::Log::ErrorCount(), before + 2);
    const auto& errors = engine::Log::Errors();
    EXPECT_NE(errors[errors.size() - 2].find("Stove on \"Stove\": the heating puffs need `smoke`"), std::string::npos)
        << errors[errors.size() - 2];
    EXPECT_NE(errors.back().find("the heating bubbles need `bubbles`"), std::string::npos) << errors.back();
    EXPECT_FALSE(stove.puffing());
    EXPECT_TRUE(stove.heatingSource()->isPlaying());
}

}  // namespace
