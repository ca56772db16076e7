// The juice making station on the simulated clock: each half pressed on the squeezer, the head
// turning, the juice rising and the half flung away, the hint at the half that is left, the way
// on to the cooking with an ad allowed, loud and muted; drops away from the squeezer and pausing
// while a half is held.
#include "game/stations/rice_chicken/juice_making_scene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/stage.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using game::Item;
using game::JuiceMakingScene;

struct JuiceMakingTest : support::StationTest {
    void Open(bool muted = false) { StationTest::Open("Juice Making Scene", muted, 0.6); }
    JuiceMakingScene& Station() { return *h.Find("SceneManager")->GetComponent<JuiceMakingScene>(); }
    Item& Half(const char* name) { return *h.Find(name)->GetComponent<Item>(); }
    Transform* Head() { return Station().squeezer->GetChild(0); }
    Transform* Piece(int i) { return Station().fruitsPcs->GetChild(i); }
    float Juice() { return Station().jugJuice->transform()->localPosition().y; }
    // The hint runs from `half` to the squeezer.
    void ExpectHintFrom(const char* half) {
        JuiceMakingScene& s = Station();
        ExpectNear(HintPoint("helpStartPos"), Half(half).transform()->position() + JuiceMakingScene::kHintFromOffset);
        const Vec3 sq = s.squeezer->position();
        ExpectNear(HintPoint("helpEndPos"), {sq.x - 0.75f, sq.y - 0.25f, sq.z});
    }
    // The half onto the squeezer, held until it is taken, and let go; the time it was.
    double Press(const char* half) {
        const int before = Station().pressed();
        GameObject* blocker = Station().blocker.get();
        const double at = CarryOnto(half, "Squeezer", [&] { return blocker->activeSelf(); }, true);
        EXPECT_GE(at, 0) << half << " was not taken by the squeezer";
        EXPECT_EQ(Station().pressed(), before);
        return at;
    }
};

// Both halves, in either order, loud and with the sound off: each press turns the head and
// raises the juice by 75, flings its half, and the hint then points at the half that is left.
struct Order {
    const char* first;
    const char* second;
    int firstPiece;
    bool muted;
};
struct JuiceMakingRun : JuiceMakingTest, testing::WithParamInterface<Order> {};

TEST_P(JuiceMakingRun, BothHalvesPressedFlungAndOn) {
    const Order o = GetParam();
    Open(o.muted);
    h.Advance(0.6);  // past the serving sound
    Played();
    JuiceMakingScene& s = Station();
    GameObject* blocker = s.blocker.get();
    GameObject* next = h.Find("Next Button");
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_TRUE(HintShown());
    ExpectHintFrom("1");  // the first half at the start, whichever is pressed
    EXPECT_TRUE(Half("1").canDrag);
    EXPECT_TRUE(Half("2").canDrag);
    const float empty = Juice();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first half" : "second half");
        const char* name = round == 0 ? o.first : o.second;
        const int piece = round == 0 ? o.firstPiece : 1 - o.firstPiece;
        Item& half = Half(name);
        Transform* onSqueezer = Piece(piece);
        Transform* other = Piece(1 - piece);
        const Vec3 pieceAt = onSqueezer->position();
        const double at = Press(name);
        ASSERT_GE(at, 0);
        EXPECT_FALSE(half.gameObject()->activeSelf());
        EXPECT_FALSE(half.canDrag);
        EXPECT_EQ(half.transform()->parent(), s.plate());
        EXPECT_TRUE(onSqueezer->gameObject()->activeSelf());
        EXPECT_FALSE(Hint().isShowingHelp);
        EXPECT_EQ(Played().count("pick"), o.muted ? 0u : 1u);
        auto* body = onSqueezer->gameObject()->GetComponent<engine::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic());
        const float from = Juice();
        float turnedMost = 0;
        bool blockedThroughout = true;
        auto near = [](float a, float b) { return std::fabs(a - b) < 1e-2f; };
        support::Timeline t(h, at);
        t.Expect("juice rising", [&] { return Juice() > from + 1e-3f; }, 0.25 + kStep);
        t.Expect("juice up", [&] { return near(Juice(), from + JuiceMakingScene::kJuicePerHalf); }, 3.25);
        t.Expect("head back", [&] { return turnedMost > 170 && near(Head()->localEulerAngles().z, 0); }, 3.25);
        t.Expect("flung", [&] { return !body->isKinematic(); }, 3.25);
        t.Expect(round == 0 ? "next half" : "next button",
                 [&] { return round == 0 ? !blocker->activeSelf() : next->activeSelf(); }, 4.75);
        t.RunUntil(4.9, [&] {
            const float z = std::remainder(Head()->localEulerAngles().z, 360.0f);
            if (!body->isKinematic()) return;
            turnedMost = std::max(turnedMost, std::fabs(z));
            blockedThroughout = blockedThroughout && blocker->activeSelf();
        });
        t.CheckEvents(kStep, 2 * kStep);
        std::map<std::string, double> sounds = {{"squeeze", 0.25}, {"drop", 3.45}};
        if (round == 1) sounds["applause"] = 4.75;
        t.CheckSounds(sounds, o.muted, 2 * kStep);
        EXPECT_TRUE(blockedThroughout);
        EXPECT_TRUE(engine::Stage::WhollyOffScreen(onSqueezer->gameObject())) << "the flung half is still in sight";
        EXPECT_FALSE(other->gameObject()->activeSelf() && round == 0);
        EXPECT_NEAR(pieceAt.x, s.squeezer->position().x, kTol);
        EXPECT_EQ(s.pressed(), round + 1);
        if (round == 0) {
            EXPECT_TRUE(Hint().isShowingHelp);
            ExpectHintFrom(o.second);
            h.Advance(0.5);
            EXPECT_TRUE(HintShown());
            EXPECT_FALSE(next->activeSelf());
            EXPECT_FALSE(game::Constants::showAdOnLoad);
        }
    }
    EXPECT_NEAR(Juice(), empty + 2 * JuiceMakingScene::kJuicePerHalf, 1e-2f);
    EXPECT_TRUE(game::Constants::showAdOnLoad);
    EXPECT_EQ(s.settingsButton->storedNextScene(), "Chicken Cooking Scene");
}

INSTANTIATE_TEST_SUITE_P(Halves, JuiceMakingRun,
                         testing::Values(Order{"1", "2", 0, false}, Order{"2", "1", 1, false},
                                         Order{"1", "2", 0, true}),
                         [](const testing::TestParamInfo<Order>& info) {
                             return std::string(info.param.first[0] == '1' ? "OneFirst" : "TwoFirst") +
                                    (info.param.muted ? "Muted" : "Loud");
                         });

// The serving sound comes a little after the start, with the first hint.
TEST_F(JuiceMakingTest, TheHalvesAreServedWithASound) {
    StationTest::Open("Juice Making Scene");
    support::Timeline t(h, t0);
    t.Expect("hint", [&] { return HintShown(); }, 0.5);
    t.RunUntil(1.3);
    t.CheckEvents(kStep, 2 * kStep);
    t.CheckSounds({{"slide_in", JuiceMakingScene::kItemInSoundDelay}}, false, 2 * kStep);
}

// A half let go away from the squeezer goes back to the plate, its picture kept, and brings
// the hint back a second later, before the first press and after it.
TEST_F(JuiceMakingTest, DropsAwayFromTheSqueezer) {
    Open();
    Item& half = Half("2");
    const Vec3 home = half.transform()->localPosition();
    auto dropAndWait = [&] {
        DropAway("2", 1150, 600);
        auto played = Played();
        EXPECT_EQ(played["pick"], 1);
        EXPECT_EQ(played["drop"], 1);
        EXPECT_EQ(half.transform()->parent(), Station().plate());
        ExpectNear(half.transform()->localPosition(), home);
        EXPECT_TRUE(half.canDrag);
        EXPECT_EQ(SpriteOf("Canvas/Fruits/Plate/2/Image"), "sprites/food/orange_half");
        EXPECT_FALSE(HintShown());
        h.Advance(1 - 2 * kStep);
        EXPECT_FALSE(HintShown());
        h.Advance(0.1);
        EXPECT_TRUE(HintShown());
    };
    {
        SCOPED_TRACE("before a press");
        dropAndWait();
        ExpectHintFrom("1");
    }
    ASSERT_GE(Press("1"), 0);
    h.Advance(JuiceMakingScene::kPressTime + JuiceMakingScene::kAfterFling + 0.6);
    Played();
    {
        SCOPED_TRACE("after the first press");
        dropAndWait();
        ExpectHintFrom("2");
    }
}

// Pausing while a half is held puts it back on the plate.
TEST_F(JuiceMakingTest, PausingWhileHoldingPutsTheHalfBack) {
    Open();
    Item& half = Half("2");
    const Vec3 home = half.transform()->localPosition();
    HoldAway("2", 1150, 600);
    ASSERT_NE(half.transform()->parent(), Station().plate());
    h.driver().Pause();
    h.driver().Resume();
    h.Frame();
    EXPECT_EQ(half.transform()->parent(), Station().plate());
    ExpectNear(half.transform()->localPosition(), home);
    h.driver().Release();
    EXPECT_TRUE(half.canDrag);
    EXPECT_GE(Press("2"), 0);
}

}  // namespace

namespace {

// A squeezer without a head to turn says so; the juice still comes, and the way on with it.
TEST(JuiceMakingScene, ASqueezerWithoutAHeadIsNamedAndTheJuiceStillComes) {
    const std::string dir = testing::TempDir() + "platterly-juice-head-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(support::WriteSceneVariant("Juice Making Scene", "squeezer", R"("@Canvas/Squeezer Shadow")", dir,
                                           "Juice Without Head"));
    engine::DriveOptions options;
    options.sceneDirs = {dir};
    support::Harness h(options);
    ASSERT_TRUE(h.LoadScene("Juice Without Head"));
    h.Advance(0.6);
    auto& s = *h.Find("SceneManager")->GetComponent<JuiceMakingScene>();
    const float empty = s.jugJuice->transform()->localPosition().y;
    engine::Log::ExpectError("has no head to turn");
    for (const char* half : {"1", "2"}) {
        SCOPED_TRACE(half);
        s.SetSelectedItem(h.Find(std::string("Canvas/Fruits/Plate/") + half)->GetComponent<Item>());
        s.ItemOnTriggerEnter(h.Find("Squeezer"));
        EXPECT_TRUE(s.blocker->activeSelf());
        h.Advance(JuiceMakingScene::kPressTime + JuiceMakingScene::kAfterFling + 0.1);
    }
    EXPECT_EQ(s.pressed(), 2);
    EXPECT_NEAR(s.jugJuice->transform()->localPosition().y, empty + 2 * JuiceMakingScene::kJuicePerHalf, 1e-2f);
    EXPECT_TRUE(h.Find("Next Button")->activeSelf());
    std::filesystem::remove_all(dir);
}

}  // namespace
