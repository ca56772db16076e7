// The fruit cutting station on the simulated clock: the orange onto the board and its dotted
// line, the knife along the line and the cut, the way on to the juice, loud and muted; drops
// away from the board, pausing while a prop is held, and a board without the fruit's picture.
#include "game/stations/rice_chicken/fruit_cutting_scene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using game::FruitCuttingScene;
using game::Item;

struct FruitCuttingTest : support::StationTest {
    void Open(bool muted = false) { StationTest::Open("Fruit Cutting Scene", muted, 0.6); }
    FruitCuttingScene& Station() { return *h.Find("SceneManager")->GetComponent<FruitCuttingScene>(); }
    Item& Fruit() { return *h.Find("Canvas/Orange")->GetComponent<Item>(); }
    Item& Knife() { return *Station().knife; }
    Transform* Whole() { return Station().fruitsOnBoard->Find("Orange"); }
    Transform* Sliced() { return Station().slicedFruitsOnBoard->Find("Orange"); }
    Transform* Line() { return Whole()->Find("Dotted Line"); }
    // The orange carried onto the board until it is taken; the time it was.
    double PutOnBoard() {
        const double at = CarryOnto("Orange", "Chopping board", [&] { return Whole()->gameObject()->activeSelf(); }, true);
        EXPECT_GE(at, 0) << "the board did not take the orange";
        return at;
    }
    // The orange on the board and the knife free, its hint shown.
    void ReadyToCut() {
        PutOnBoard();
        h.Advance(0.9);
        ASSERT_TRUE(Knife().canDrag);
        Played();
    }
    static float Tilt(Transform* t) { return std::remainder(t->localEulerAngles().z, 360.0f); }
};

// From the first hint to the next button, loud and with the sound off.
struct FruitCuttingRun : FruitCuttingTest, testing::WithParamInterface<bool> {};

TEST_P(FruitCuttingRun, OrangeOnTheBoardCutAlongTheLineAndOn) {
    const bool muted = GetParam();
    Open(muted);
    FruitCuttingScene& s = Station();
    Transform* board = s.choppinBoard.get();

    // The first hint runs from where the hand waits over the orange to the board.
    ASSERT_TRUE(HintShown());
    EXPECT_TRUE(s.helpOnRelease());
    EXPECT_FALSE(Knife().canDrag);
    const Vec3 orangeAt = Fruit().transform()->position();
    ExpectNear(HintPoint("helpStartPos"), {orangeAt.x, orangeAt.y, HintPoint("helpStartPos").z}, 0.05f);
    ExpectNear(HintPoint("helpEndPos"), board->position() + FruitCuttingScene::kBoardHintOffset);

    // The orange onto the board: its picture there grows in, the dotted line grows down, the
    // knife comes free with its hint.
    Transform* whole = Whole();
    const double placed =
        CarryOnto("Orange", "Chopping board", [&] { return whole->gameObject()->activeSelf(); });
    ASSERT_GE(placed, 0);
    EXPECT_LT(whole->localScale().x, 0.9f);  // grows in from 0.8
    h.driver().Release();
    EXPECT_FALSE(Fruit().gameObject()->activeSelf());
    EXPECT_FALSE(Fruit().canDrag);
    EXPECT_FALSE(s.helpOnRelease());
    EXPECT_FALSE(Hint().isShowingHelp);
    EXPECT_EQ(s.fruitOnBoard(), whole);
    auto heard = Played();
    const std::map<std::string, int> loud = {{"pick", 1}, {"place", 1}};
    EXPECT_EQ(heard, (muted ? std::map<std::string, int>{} : loud));
    Transform* line = Line();
    support::Timeline t(h, placed);
    t.Expect("orange grown", [&] { return std::fabs(whole->localScale().x - 1) < 1e-3f; }, 0.25);
    t.Expect("line drawn", [&] { return std::fabs(line->localScale().y - 1) < 1e-3f; }, 0.35);
    t.Expect("knife free", [&] { return Knife().canDrag; }, 0.25);
    t.Expect("knife hint", [&] { return HintShown(); }, 0.75);
    t.RunUntil(0.8);
    t.CheckEvents(kStep, 2 * kStep);
    t.CheckSounds({}, muted, 2 * kStep);
    ExpectNear(HintPoint("helpStartPos"), Knife().transform()->position() + FruitCuttingScene::kKnifeHintFromOffset);
    ExpectNear(HintPoint("helpEndPos"), whole->position() + FruitCuttingScene::kKnifeHintToOffset);

    // The knife onto the line: set on the fruit, lifted and tilted, then down through it; the
    // cut picture and, a second later, the next button.
    Transform* knife = Knife().transform();
    Transform* home = knife->parent();
    const Vec3 knifeHome = knife->localPosition();
    const Vec3 lineAt = line->localPosition();
    const double cut = CarryOnto("Knife", "Dotted Line", [&] { return !line->gameObject()->activeSelf(); });
    ASSERT_GE(cut, 0);
    EXPECT_EQ(knife->parent(), whole);
    EXPECT_FALSE(Knife().canDrag);
    EXPECT_FALSE(Hint().isShowingHelp);
    Played();
    GameObject* next = h.Find("Next Button");
    support::Timeline c(h, cut);
    c.Expect("lifted", [&] { return std::fabs(knife->localPosition().y - (lineAt.y - 35 + 50)) < 1e-3f; }, 0.25);
    c.Expect("tilted back", [&] { return std::fabs(Tilt(knife) + 8) < 1e-3f; }, 0.25);
    // The knife goes home in the frame its move ends, so the last of its move is not seen.
    c.Expect("turned down", [&] { return knife->parent() == whole && Tilt(knife) > 47; }, 1.35);
    c.Expect("knife home", [&] { return knife->parent() == home; }, FruitCuttingScene::kCutTime);
    c.Expect("cut picture", [&] { return Sliced()->gameObject()->activeSelf(); }, FruitCuttingScene::kCutTime);
    c.Expect("next button", [&] { return next->activeSelf(); }, FruitCuttingScene::kCutTime + 1);
    Vec3 lowest{0, 1e9f, 0};
    c.RunUntil(2.5, [&] {
        if (knife->parent() == whole && knife->localPosition().y < lowest.y) lowest = knife->localPosition();
    });
    h.driver().Release();
    c.CheckEvents(kStep, 2 * kStep);
    c.CheckSounds({{"knife_cut", FruitCuttingScene::kCuttingSoundDelay}, {"applause", FruitCuttingScene::kCutTime + 1}},
                  muted, 2 * kStep);
    ExpectNear(lowest, lineAt + FruitCuttingScene::kKnifeCutEnd, 8);  // within two frames of its end
    EXPECT_FALSE(whole->gameObject()->activeSelf());
    EXPECT_EQ(s.fruitOnBoard(), Sliced());
    ExpectNear(knife->localPosition(), knifeHome);
    EXPECT_NEAR(Tilt(knife), 0, kTol);
    EXPECT_FALSE(Knife().canDrag);
    EXPECT_EQ(s.settingsButton->storedNextScene(), "Juice Making Scene");
    EXPECT_FALSE(game::Constants::showAdOnLoad);
}

INSTANTIATE_TEST_SUITE_P(Sound, FruitCuttingRun, support::LoudAndMuted(), support::SoundName);

// An orange let go away from the board goes back and brings the hint back a second later, its
// picture kept; once it is on the board, a knife let go away brings no hint back.
TEST_F(FruitCuttingTest, DropsAwayFromTheBoard) {
    Open();
    const Vec3 home = Fruit().transform()->localPosition();
    DropAway("Orange", 1100, 650);
    auto played = Played();
    EXPECT_EQ(played["pick"], 1);
    EXPECT_EQ(played["drop"], 1);
    ExpectNear(Fruit().transform()->localPosition(), home);
    EXPECT_TRUE(Fruit().canDrag);
    EXPECT_EQ(SpriteOf("Canvas/Orange/Image"), "sprites/food/orange");
    EXPECT_FALSE(HintShown());
    h.Advance(1 - 2 * kStep);
    EXPECT_FALSE(HintShown());
    h.Advance(0.1);
    EXPECT_TRUE(HintShown());

    ReadyToCut();
    const Vec3 knifeHome = Knife().transform()->localPosition();
    DropAway("Knife", 1100, 650);
    played = Played();
    EXPECT_EQ(played["pick"], 1);
    EXPECT_EQ(played["drop"], 1);
    ExpectNear(Knife().transform()->localPosition(), knifeHome);
    EXPECT_TRUE(Knife().canDrag);
    EXPECT_EQ(SpriteOf("Canvas/Knife/Image"), "sprites/kitchen/knife");
    EXPECT_TRUE(Line()->gameObject()->activeSelf());
    h.Advance(3);
    EXPECT_FALSE(Hint().isShowingHelp);
    EXPECT_FALSE(HintShown());
}

// Pausing while the orange, then the knife, is held puts it back where it started.
TEST_F(FruitCuttingTest, PausingWhileHoldingPutsThePropBack) {
    Open();
    for (const char* name : {"Orange", "Knife"}) {
        SCOPED_TRACE(name);
        if (std::string(name) == "Knife") ReadyToCut();
        Transform* prop = h.Find(name)->transform();
        Transform* parent = prop->parent();
        const Vec3 start = prop->localPosition();
        HoldAway(name, 1100, 650);
        ASSERT_GT((prop->localPosition() - start).Length(), 100);
        h.driver().Pause();
        h.driver().Resume();
        h.Frame();
        EXPECT_EQ(prop->parent(), parent);
        ExpectNear(prop->localPosition(), start);
        h.driver().Release();
        EXPECT_TRUE(prop->gameObject()->GetComponent<Item>()->canDrag);
    }
}

// A board holding no picture for the fruit put on it says so and leaves the orange in play.
TEST(FruitCuttingScene, ABoardWithoutTheFruitsPictureNamesItAndKeepsTheFruit) {
    const std::string dir = testing::TempDir() + "platterly-fruit-board-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    // The cut pictures hold an "Orange", but without a line to cut along.
    ASSERT_TRUE(support::WriteSceneVariant("Fruit Cutting Scene", "fruitsOnBoard",
                                           R"("@Canvas/Chopping board/Sliced Fruits On Board")", dir,
                                           "Fruit Without Line"));
    engine::DriveOptions options;
    options.sceneDirs = {dir};
    support::Harness h(options);
    ASSERT_TRUE(h.LoadScene("Fruit Without Line"));
    h.Advance(0.6);
    auto& s = *h.Find("SceneManager")->GetComponent<FruitCuttingScene>();
    Item& orange = *h.Find("Canvas/Orange")->GetComponent<Item>();
    engine::Log::ExpectError("has no picture \"Orange\" with a child \"Dotted Line\"");
    s.SetSelectedItem(&orange);
    s.ItemOnTriggerEnter(s.choppinBoard->gameObject());
    EXPECT_TRUE(orange.gameObject()->activeSelf());
    EXPECT_TRUE(orange.canDrag);
    EXPECT_TRUE(s.helpOnRelease());
    EXPECT_EQ(s.fruitOnBoard(), nullptr);
    h.Advance(1);
    EXPECT_FALSE(s.knife->canDrag);
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// A board without the cut picture says so, and the way on comes all the same.
TEST(FruitCuttingScene, AMissingCutPictureIsNamedAndTheWayOnStillComes) {
    const std::string dir = testing::TempDir() + "platterly-fruit-sliced-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(support::WriteSceneVariant("Fruit Cutting Scene", "slicedFruitsOnBoard", R"("@Canvas/Knife")", dir,
                                           "Fruit Without Halves"));
    engine::DriveOptions options;
    options.sceneDirs = {dir};
    support::Harness h(options);
    ASSERT_TRUE(h.LoadScene("Fruit Without Halves"));
    h.Advance(0.6);
    auto& s = *h.Find("SceneManager")->GetComponent<FruitCuttingScene>();
    s.SetSelectedItem(h.Find("Canvas/Orange")->GetComponent<Item>());
    s.ItemOnTriggerEnter(s.choppinBoard.get()->gameObject());
    h.Advance(0.5);
    GameObject* line = s.fruitOnBoard()->Find("Dotted Line")->gameObject();
    s.SetSelectedItem(s.knife.get());
    engine::Log::ExpectError("has no cut picture \"Orange\"");
    s.ItemOnTriggerEnter(line);
    h.Advance(FruitCuttingScene::kCutTime + 1 + 0.1);
    EXPECT_TRUE(h.Find("Next Button")->activeSelf());
    EXPECT_EQ(s.settingsButton->storedNextScene(), "Juice Making Scene");
    std::filesystem::remove_all(dir);
}

}  // namespace
