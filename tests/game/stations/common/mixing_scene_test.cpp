// The stirring block on the seasoning lab's bowl, once per stirrer's values, loud and muted:
// the spoon handed over, the hints, the loop sound in and out of the bowl, stirring that counts
// only inside, the done branch run once whatever ticks afterwards, and the next scene chosen by
// the stored dish.
#include "game/stations/common/mixing_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/drive/driver.h"
#include "engine/ui/image.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "game/frame/stored_keys.h"
#include "game/labs/mixing_lab.h"
#include "game/labs/seasoning_lab.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Item;
using game::MixingLab;
using Stirrer = game::MixingScene::Stirrer;

constexpr double kSpoonIn = 1.15 + 0.75;
constexpr int kFrames = 4;  // the lab's mixture pictures

struct StirTest : support::StationTest {
    MixingLab& Mixer() { return *h.Find("Mixing Script")->GetComponent<MixingLab>(); }
    Item& Spoon() { return *h.Find("Spoon")->GetComponent<Item>(); }
    game::SettingsButton& Settings() { return *h.Find("Settings Button")->GetComponent<game::SettingsButton>(); }
    float MixtureAlpha() { return h.Find("Mixture")->GetComponent<engine::Image>()->color.a; }

    // The lab with the seasoning skipped: the spoon comes at once and the stirring takes over.
    void OpenAtTheSpoon(Stirrer stirrer, bool muted = false) {
        Open("Seasoning Lab", muted);
        SkipTheSeasoning();
        Mixer().Use(stirrer);
        h.Advance(kSpoonIn + 2 * kStep);
        ASSERT_TRUE(h.Find("Mixing Script")->activeSelf());
        h.Advance(0.1);
        Played();
    }
    void SkipTheSeasoning() {
        auto* lab = h.Find("SceneManager")->GetComponent<game::SeasoningLab>();
        h.Frame();  // the lab's start, which calls for the shelf
        lab->CancelInvoke("ShowSpices");
        lab->ShowSpoon();
    }
    void BowlPoint(float& x, float& y) {
        std::string why;
        ASSERT_TRUE(engine::Driver::ScreenPointOf("Bowl", x, y, why)) << why;
    }
    // Picks the spoon up and brings it into the bowl, still held.
    void IntoTheBowl() {
        PressOn("Spoon");
        float x = 0, y = 0;
        BowlPoint(x, y);
        h.driver().Move(x + 120, y);
        h.driver().Move(x, y);
        h.Frame();
    }
    // Moves the held spoon about in the bowl for `seconds`, a step every frame.
    void Stir(double seconds) {
        float x = 0, y = 0;
        BowlPoint(x, y);
        const double end = h.now() + seconds - 1e-9;
        for (int i = 0; h.now() < end; ++i) h.driver().Move(x + (i % 2 ? 30.0f : -30.0f), y);
    }
    void OutOfTheBowl() {
        h.driver().Move(1100, 600);
        h.Frame();
    }
};

// ---- one row of values per stirrer

struct Row {
    const char* name;
    Stirrer stirrer;
    double doneAfter;  // seconds of stirring in the bowl
    bool pictures;
    bool barHidden;
    bool particles;
    bool voiceOver;
    double doneMixing;
    bool handsBack;  // to the station's controller, instead of the next button
};

const Row kRows[] = {
    {"Mixing", Stirrer::Mixing, 0.85 + (kFrames - 2) * 1.5, true, true, true, true, 2.5, false},
    {"Marinate", Stirrer::Marinate, 1 / 0.175, false, true, true, true, 2.5, true},
    {"Slurry", Stirrer::Slurry, 1 / 0.175, false, false, false, false, 0.5, false},
};

struct StirRun : StirTest, testing::WithParamInterface<std::tuple<Row, bool>> {};

TEST_P(StirRun, FromTheHandOffToTheNextButtonOnce) {
    const auto& [row, muted] = GetParam();
    OpenAtTheSpoon(row.stirrer, muted);

    // Started: the mixture shows, the spoon's rest is where it arrived, the hand goes from it to the bowl.
    EXPECT_TRUE(h.Find("Mixture")->activeSelf());
    EXPECT_NEAR(Spoon().startPosition.x, 10, kTol);
    h.Advance(1);
    EXPECT_TRUE(Hint().isShowingHelp);
    ExpectNear(HintPoint("helpEndPos"), h.Find("Bowl")->transform()->position() + Vec3{-0.5f, -0.5f, 0});

    // Held outside: the back-and-forth hint; into the bowl: the loop, the bar, the spoon's home.
    PressOn("Spoon");
    h.driver().Move(900, 300);
    h.Frame();
    EXPECT_EQ(Played()["pick"], muted ? 0 : 1);
    ExpectNear(Hint().transform()->localPosition(), Mixer().values().stirHintFrom);
    EXPECT_NE(Spoon().shadowObject(), nullptr);
    const bool home = Mixer().values().vesselBecomesHome;
    float x = 0, y = 0;
    BowlPoint(x, y);
    h.driver().Move(x, y);
    h.Frame();
    h.Frame();
    ASSERT_TRUE(Mixer().inVessel());
    // A stirrer whose vessel is not the tool's home shows its bar when its spoon comes.
    EXPECT_EQ(h.Find("Progress Bar")->activeSelf(), home);
    EXPECT_EQ(Played()["stir_loop"], muted ? 0 : 1);
    ASSERT_NE(Mixer().loop(), nullptr);
    EXPECT_EQ(Mixer().loop()->isPlaying(), !muted);
    EXPECT_EQ(h.Find("Spoon")->GetComponent<engine::Image>()->sprite.name(), "spoon_in_bowl");
    h.Frame();
    // Its shadow went with its children; the item reads it as none, not as a dangling object.
    if (home) {
        EXPECT_EQ(Spoon().shadowObject(), nullptr);
    }

    // Half the stirring, a second outside that does not count, then the rest.
    Stir(row.doneAfter / 2);
    const int picture = Mixer().picture();
    const float alpha = MixtureAlpha();
    OutOfTheBowl();
    EXPECT_FALSE(Mixer().inVessel());
    EXPECT_FALSE(Mixer().loop()->isPlaying());
    EXPECT_EQ(h.Find("Spoon")->GetComponent<engine::Image>()->sprite.name(), "spoon");
    h.driver().Move(1000, 600);
    h.Advance(1);
    EXPECT_EQ(Mixer().picture(), picture);
    EXPECT_EQ(MixtureAlpha(), alpha);
    h.driver().Move(x, y);
    h.Frame();
    h.Frame();
    EXPECT_TRUE(Mixer().inVessel());
    EXPECT_EQ(Mixer().loop()->isPlaying(), !muted) << "the same source plays again";
    Played();
    Stir(row.doneAfter / 2 - 0.2);
    EXPECT_FALSE(Mixer().done());
    Stir(0.4);
    ASSERT_TRUE(Mixer().done());
    const double done = h.now();
    if (row.pictures) {
        EXPECT_EQ(Mixer().picture(), kFrames);
        // The bar stops short of full by what the first picture's head start would have filled.
        const float shortBy = game::MixingScene::kBarLength * 0.65f / ((kFrames - 1) * 1.5f);
        EXPECT_NEAR(h.Find("Filler")->transform()->anchoredPosition().x, -shortBy, 6);
    }
    if (!row.pictures) {
        EXPECT_GE(MixtureAlpha(), 1.0f);
        EXPECT_LE(h.Find("Filler")->transform()->anchoredPosition().x, 0.0f) << "the bar never runs past full";
    }
    EXPECT_EQ(h.Find("Progress Bar")->activeSelf(), !row.barHidden && home);
    EXPECT_FALSE(h.Find("Spoon")->activeSelf());
    EXPECT_EQ(h.Find("Final Particles")->activeSelf(), row.particles);
    EXPECT_FALSE(Mixer().loop()->isPlaying());

    // Whatever ticks on afterwards, the done branch has run once: one cheer, one next button.
    h.driver().Release();
    auto played = Played();
    for (double t = 0; t < 4; t += kStep) {
        Mixer().IsMixing();
        h.Frame();
    }
    played = Played();
    EXPECT_EQ(played["voice over"], 0) << "no second cheer";
    EXPECT_EQ(Mixer().doneMixings, 1);
    EXPECT_FALSE(Mixer().IsInvoking("DoneMixing"));
    EXPECT_GE(h.now() - done, row.doneMixing);
    auto* lab = h.Find("SceneManager")->GetComponent<game::SeasoningLab>();
    if (row.handsBack) {
        EXPECT_TRUE(lab->gameObject()->activeSelf()) << "the station's controller is on again";
        EXPECT_EQ(lab->finished(), "ShowChickenPlate");
        EXPECT_FALSE(h.Find("Next Button")->activeSelf());
        EXPECT_EQ(played["applause"], 0);
        return;
    }
    EXPECT_FALSE(lab->gameObject()->activeSelf());
    EXPECT_EQ(played["applause"], muted ? 0 : 1);
    EXPECT_TRUE(h.Find("Next Button")->activeSelf());
    EXPECT_EQ(Settings().storedNextScene(), "Seasoning Lab");
}

INSTANTIATE_TEST_SUITE_P(Rows, StirRun, testing::Combine(testing::ValuesIn(kRows), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Row, bool>>& i) {
                             return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) ? "Muted" : "Loud");
                         });

TEST_F(StirTest, TheToolessStirrerCountsEveryTickAndLeadsToItsOwnNextScene) {
    game::StoredKeys::scene.Write("Dumplings");  // not read by this stirrer
    OpenAtTheSpoon(Stirrer::ChickenMarinate);
    EXPECT_NEAR(h.Find("Filler")->transform()->localPosition().x, -game::MixingScene::kBarLength, kTol);
    ExpectNear(Hint().transform()->localPosition(), game::MixingScene::kStirHintFrom);
    Played();
    Mixer().StartMarinating();
    EXPECT_TRUE(h.Find("Progress Bar")->activeSelf());
    EXPECT_FALSE(Hint().isShowingHelp);
    EXPECT_EQ(Played()["stir_loop"], 1);
    engine::AudioSource* loop = Mixer().loop();
    Mixer().StopMarinating();
    EXPECT_FALSE(loop->isPlaying());
    Mixer().StartMarinating();
    EXPECT_EQ(Mixer().loop(), loop);
    EXPECT_TRUE(loop->isPlaying()) << "the same loop again";
    double ticked = 0;
    while (!Mixer().done() && ticked < 10) {
        Mixer().Marinate();
        h.Frame();
        ticked += kStep;
    }
    ASSERT_TRUE(Mixer().done());
    // About: each picture may wait a tick for the count summed in single precision.
    EXPECT_NEAR(ticked, 0.85 + (kFrames - 2) * 1.5, (kFrames + 1) * kStep);
    EXPECT_TRUE(h.Find("Spoon")->activeSelf()) << "it has no tool to put away";
    EXPECT_FALSE(h.Find("Progress Bar")->activeSelf());
    EXPECT_TRUE(h.Find("Final Particles")->activeSelf());
    h.Advance(2.6);
    EXPECT_EQ(Mixer().doneMixings, 1);
    EXPECT_EQ(Settings().storedNextScene(), "Seasoning Lab");
}

TEST_F(StirTest, PicturesChangeAfterPointEightFiveSecondsThenEveryOneAndAHalf) {
    OpenAtTheSpoon(Stirrer::Mixing);
    IntoTheBowl();
    h.Frame();
    Stir(0.8);
    EXPECT_EQ(Mixer().picture(), 1);
    Stir(0.1);
    EXPECT_EQ(Mixer().picture(), 2);
    Stir(1.4);
    EXPECT_EQ(Mixer().picture(), 2);
    Stir(0.15);
    EXPECT_EQ(Mixer().picture(), 3);
    EXPECT_EQ(h.Find("Mixture")->GetComponent<engine::Image>()->sprite.path(), "resources/Mixtures/Filling/3");
}

TEST_F(StirTest, HoldingStillInTheBowlIsNotStirring) {
    OpenAtTheSpoon(Stirrer::Mixing);
    IntoTheBowl();
    h.Advance(3);
    EXPECT_EQ(Mixer().picture(), 1);
}

TEST_F(StirTest, LetGoAnywhereAfterTheFirstStirTheSpoonRestsInTheBowl) {
    OpenAtTheSpoon(Stirrer::Mixing);
    IntoTheBowl();
    OutOfTheBowl();
    h.driver().Release();
    h.Frame();
    GameObject* spoon = h.Find("Spoon");
    EXPECT_EQ(spoon->transform()->parent(), h.Find("Bowl")->transform());
    EXPECT_EQ(spoon->transform()->GetSiblingIndex(), 2);
    EXPECT_NEAR(spoon->transform()->anchoredPosition().x, Mixer().spatullaPosInBowl.x, kTol);
    EXPECT_NEAR(spoon->transform()->anchoredPosition().y, Mixer().spatullaPosInBowl.y, kTol);
    EXPECT_EQ(spoon->GetComponent<engine::Image>()->sprite.name(), "spoon_in_bowl");
    EXPECT_EQ(Played()["drop"], 1);
}

TEST_F(StirTest, ATouchBeforeTheStirringStartsKeepsTheSpoonsRest) {
    Open("Seasoning Lab");
    SkipTheSeasoning();
    h.Advance(kSpoonIn);
    // The spoon is taken in the very frame it arrives, before the stirring controller's start.
    while (!h.Find("Mixing Script")->activeSelf()) h.Frame();
    PressOn("Spoon");
    ASSERT_TRUE(Spoon().isHoldingItem);
    h.driver().Move(1100, 600);
    h.Frame();
    h.driver().Release();
    h.Frame();
    ASSERT_FALSE(Mixer().everInVessel());
    EXPECT_NEAR(h.Find("Spoon")->transform()->anchoredPosition().x, 10, kTol);
    EXPECT_NEAR(h.Find("Spoon")->transform()->anchoredPosition().y, -150, kTol);
}

TEST_F(StirTest, OnlyTheNamedToolAndVesselPairsCount) {
    OpenAtTheSpoon(Stirrer::Mixing);
    PressOn("Spoon");
    h.Frame();
    Mixer().ItemOnTriggerEnter(h.Find("Steam"));
    EXPECT_FALSE(Mixer().inVessel());
    Mixer().ItemOnTriggerEnter(h.Find("Bowl"));
    EXPECT_TRUE(Mixer().inVessel());
    // "Spoon" leaves from anything; only while held.
    Mixer().ItemOnTriggerExit(h.Find("Steam"));
    EXPECT_FALSE(Mixer().inVessel());
}

struct NextByDish : StirTest, testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(NextByDish, TheStoredDishChoosesTheNextScene) {
    const auto& [dish, scene] = GetParam();
    game::StoredKeys::scene.Write(dish);
    Open("Seasoning Lab");
    h.Find("Mixing Script")->SetActive(true);
    h.Frame();
    Mixer().DoneMixing();
    EXPECT_EQ(Settings().storedNextScene(), scene);
}

INSTANTIATE_TEST_SUITE_P(Dishes, NextByDish,
                         testing::Values(std::pair{"Dumplings", "Dumpling Making Scene"},
                                         std::pair{"Rolls", "Spring Rolls Making Scene"},
                                         std::pair{"Rice", "Seasoning Lab"}, std::pair{"", "Seasoning Lab"}),
                         [](const auto& i) { return std::string(*i.param.first ? i.param.first : "Missing"); });

}  // namespace
