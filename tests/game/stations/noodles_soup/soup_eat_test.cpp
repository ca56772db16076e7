// The soup eating station: done from the start with the way back to the table, four spoonfuls
// of 0.9 s, loud and muted; no spoonful during one nor from an empty bowl; eating again; and a
// bowl filled off the 50-unit steps still ends at its bottom.
#include "game/stations/noodles_soup/soup_eat_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/settings_button.h"
#include "tests/support/station_fixture.h"

namespace {

using game::SoupEatScene;

constexpr const char* kScene = "Soup Eat Scene";
constexpr float kFull = 30;

struct SoupEatTest : support::StationTest {
    SoupEatScene* Station() { return h.Find("SceneManager")->GetComponent<SoupEatScene>(); }
    float Level() { return Station()->soup->transform()->localPosition().y; }
    void SetLevel(float y) {
        auto* t = Station()->soup->transform();
        t->SetLocalPosition({t->localPosition().x, y, 0});
    }
};

struct SoupEatRun : SoupEatTest, testing::WithParamInterface<bool> {};

TEST_P(SoupEatRun, DoneAtOnceThenFourSpoonfulsEmptyTheBowl) {
    const bool muted = GetParam();
    game::Constants::soupDone = false;
    Open(kScene, muted);
    const double opened = h.now();
    h.Frame();
    SoupEatScene* s = Station();
    EXPECT_TRUE(game::Constants::soupDone) << "done as the scene starts, eaten or not";
    EXPECT_TRUE(h.Find("Next Button")->activeSelf());
    EXPECT_EQ(h.Find("Settings Button")->GetComponent<game::SettingsButton>()->storedNextScene(), "Selection Scene");
    EXPECT_FLOAT_EQ(Level(), kFull);
    support::Timeline start(h, opened + kStep);
    start.Expect("particles", [&] { return s->finalParticles->activeSelf(); }, 0.6);
    // The blink starts at 0.7 s; its hand shows 0.1 s in.
    start.Expect("hint", [&] { return HintShown(); }, 0.8);
    start.RunUntil(1);
    start.CheckEvents(2 * kStep, 3 * kStep);
    Played();

    for (int spoonful = 1; spoonful <= 4; ++spoonful) {
        ASSERT_TRUE(Tap("Soup Bowl"));
        const double at = h.now();
        EXPECT_FALSE(s->eatNow->activeSelf());
        EXPECT_FALSE(Hint().isShowingHelp);
        EXPECT_TRUE(s->slurping());
        // A second tap while the spoonful runs takes none.
        ASSERT_TRUE(Tap("Soup Bowl"));
        EXPECT_EQ(Played()["slurp"], muted ? 0 : 1);
        const float target = kFull - 50.0f * static_cast<float>(spoonful);
        support::Timeline t(h, at);
        t.Expect("spoonful down", [&] { return Level() == target && !s->slurping(); }, 0.9);
        t.RunUntil(1);
        t.CheckEvents(2 * kStep, 2 * kStep);
        EXPECT_EQ(s->eatAgain->activeSelf(), spoonful == 4);
        EXPECT_EQ(s->smoke->activeSelf(), spoonful < 4);
    }

    // The eat-again control fades in after a second and keeps pulsing; an empty bowl takes no more.
    auto alpha = [&] { return s->eatAgain->GetComponent<engine::Image>()->color.a; };
    EXPECT_FLOAT_EQ(alpha(), 0);
    h.Advance(1.5);
    EXPECT_GT(alpha(), 0.3f);
    h.Advance(1);
    EXPECT_LT(alpha(), 0.7f);
    ASSERT_TRUE(Tap("Soup Bowl"));
    h.Advance(1);
    EXPECT_FLOAT_EQ(Level(), SoupEatScene::kEmptyLevel);
    EXPECT_EQ(Played().count("slurp"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sound, SoupEatRun, support::LoudAndMuted(), support::SoundName);

TEST_F(SoupEatTest, EatingAgainBringsAFullBowlAndTheSoupStaysDone) {
    Open(kScene, false, 0.6);  // past the opening fade, which takes no taps
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Tap("Soup Bowl"));
        h.Advance(1);
    }
    ASSERT_TRUE(Station()->eatAgain->activeSelf());
    h.Advance(1.2);
    const int index = engine::SceneManager::activeSceneBuildIndex();
    ASSERT_TRUE(Tap("Eat Again"));
    h.Frame();
    EXPECT_EQ(engine::SceneManager::activeSceneName(), kScene);
    EXPECT_EQ(engine::SceneManager::activeSceneBuildIndex(), index);
    EXPECT_EQ(Played()["button_click"], 1);
    EXPECT_TRUE(game::Constants::soupDone);
    EXPECT_FLOAT_EQ(Level(), kFull);
    EXPECT_FALSE(Station()->eatAgain->activeSelf());
    EXPECT_TRUE(Station()->smoke->activeSelf());
}

// A bowl filled off the steps used to sink past its bottom for ever; it ends there instead.
struct OffTheSteps : SoupEatTest, testing::WithParamInterface<float> {};

TEST_P(OffTheSteps, TheLastSpoonfulStopsAtTheBottom) {
    Open(kScene);
    h.Frame();
    SetLevel(GetParam());
    for (int i = 0; i < 6; ++i) {
        Station()->EatSoup();
        h.Advance(1);
    }
    EXPECT_FLOAT_EQ(Level(), SoupEatScene::kEmptyLevel);
    EXPECT_TRUE(Station()->eatAgain->activeSelf());
    EXPECT_FALSE(Station()->smoke->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, OffTheSteps, testing::Values(10.0f, -150.0f, -169.5f));

TEST_F(SoupEatTest, BelowTheBottomNoSpoonfulIsTaken) {
    Open(kScene);
    h.Frame();
    SetLevel(-200);
    Played();
    Station()->EatSoup();
    h.Advance(1);
    EXPECT_FLOAT_EQ(Level(), -200);
    EXPECT_EQ(Played().count("slurp"), 0u);
    EXPECT_TRUE(Station()->eatNow->activeSelf());
}

}  // namespace
