// The tea making station on the simulated clock: the pour that runs by itself while nothing
// can be picked, the spoonful of leaves, the lid and the way on to the cup, a lid that misses
// the pot, pausing while a prop is held, and the same run with the sound off. The spoon's drop
// away and second touch are rows of station_props_test.cpp.
#include "game/stations/tea/tea_making_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/drive/driver.h"
#include "engine/fx/particle_system.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/image.h"
#include "engine/ui/stage.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "game/frame/stored_keys.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Item;
using game::TeaMakingScene;

// The Part's numbers: the first moment a prop can be picked (the wait, the pour and the jar
// sliding in), the spoon over the pot, and the hint's offsets from a prop to the pot.
constexpr double kFirstPick = 8.65;
constexpr Vec3 kSpoonOverPot{35, 215, 0};
constexpr Vec3 kHintFromOffset{-0.5f, -0.5f, 0};

struct TeaMakingTest : support::StationTestOf<TeaMakingScene> {
    void Open(bool muted = false) { StationTest::Open("Tea Making Scene", muted); }
    // Until the spoon can be picked, and the hint has had its delay.
    void WaitUntilReady() {
        h.Advance(kFirstPick - since() + 2 * kStep);
        ASSERT_TRUE(Spoon().canDrag);
        h.Advance(0.6);
        Played();
    }

    Item& Spoon() { return *Station().teaSpoon; }
    Item& Lid() { return *Station().lid; }
    // Carried to the empty wall at the top right, far from the pot, and let go.
    void DropAway(const std::string& name) { StationTest::DropAway(name, 1100, 600); }
    // Straight onto the pot, held until the station takes it, and let go; the time it did, or -1.
    double CarryOntoPot(const std::string& name, const std::function<bool()>& taken) {
        const double at = CarryOnto(name, "Tea Pot", taken, true);
        EXPECT_GE(at, 0) << name << " was not taken by the pot";
        return at;
    }
    // The spoon onto the pot and its leaves all in, leaving the lid to place.
    void SpoonTheLeaves() {
        ASSERT_TRUE(Drag("Spoon", "Tea Pot"));
        h.Advance(3.6);
        ASSERT_TRUE(Lid().canDrag);
    }
};

// When each step of the pour first shows, against when it should, with the sounds.
TEST_F(TeaMakingTest, PourTimeline) {
    Open();
    TeaMakingScene& s = Station();
    engine::Transform* pan = s.saucePan->transform();
    engine::Transform* water = s.waterInSaucePan->transform();
    engine::Transform* stream = s.waterStream.get();
    auto* streamImage = stream->gameObject()->GetComponent<engine::Image>();
    const std::string firstFrame = streamImage->sprite.path();

    // It waits beyond the screen's right edge and goes back there.
    const float waited = pan->localPosition().x;
    EXPECT_TRUE(engine::Stage::WhollyOffScreen(pan->gameObject()));
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    auto tilt = [&] { return std::remainder(pan->localEulerAngles().z, 360.0f); };
    auto late = [&] { return since() > 3; };
    support::Timeline t(h, t0);
    t.Expect("pan in place", [&] { return near(pan->localPosition().x, 112); }, 2.0);
    t.Expect("pan tipped", [&] { return near(tilt(), 45); }, 2.5);
    t.Expect("water leaning", [&] { return near(std::remainder(water->localEulerAngles().z, 360.0f), -12); },
             2.5);
    t.Expect("stream grows", [&] { return stream->localScale().y > 0.01f; }, 2.3);
    t.Expect("stream full", [&] { return near(stream->localScale().x, 1) && near(stream->localScale().y, 1); },
             2.8);
    t.Expect("stream animates", [&] { return streamImage->sprite.path() != firstFrame; }, 2.0 + 1 / 9.0);
    t.Expect("pan empty",
             [&] { return near(water->localPosition().x, -315) && near(water->localPosition().y, 15); }, 5.7);
    t.Expect("stream gone", [&] { return late() && near(stream->localScale().y, 0); }, 6.0);
    t.Expect("pan upright", [&] { return late() && near(tilt(), 0); }, 6.5);
    t.Expect("pan gone", [&] { return late() && near(pan->localPosition().x, waited); }, 7.65);
    t.Expect("jar in place", [&] { return near(s.tea->transform()->localPosition().x, 131); }, 8.65);
    t.Expect("spoon free", [&] { return s.teaSpoon->canDrag; }, 8.65);
    t.Expect("hint hand", [&] { return HintShown(); }, 9.15);
    // Before the spoon comes free, nothing else can be picked either.
    bool lidFree = false;
    t.RunUntil(9.5, [&] { lidFree = lidFree || s.lid->canDrag; });
    t.CheckEvents(kStep, 3 * kStep);
    t.CheckSounds({{"water_pour", 2.8}, {"pop", 7.35}, {"place", 7.85}}, false, 3 * kStep);
    EXPECT_FALSE(lidFree);

    // The hint runs from the spoon to the pot with this station's offsets.
    const Vec3 spoon = s.teaSpoon->transform()->position();
    const Vec3 pot = s.teaPot->position();
    ExpectNear(HintPoint("helpStartPos"), spoon + kHintFromOffset);
    ExpectNear(HintPoint("helpEndPos"), {pot.x - 0.5f, pot.y + 1, pot.z});
}

// Every try to pick a prop before the jar has arrived is lost: no pick, no sound, nothing moves.
TEST_F(TeaMakingTest, NothingCanBeDraggedForTheFirstStretch) {
    Open();
    struct Try {
        double at;
        const char* prop;
    };
    // The spoon only comes on screen with the jar, from 7.65 s.
    const Try tries[] = {{0.5, "Lid"}, {3.0, "Lid"}, {6.0, "Lid"}, {7.75, "Spoon"}, {8.15, "Spoon"}};
    for (const Try& t : tries) {
        SCOPED_TRACE(testing::Message() << t.prop << " at " << t.at);
        h.Advance(t.at - since());
        EXPECT_FALSE(Spoon().canDrag);
        EXPECT_FALSE(Lid().canDrag);
        GameObject* prop = h.Find(t.prop);
        const Vec3 before = prop->transform()->position();
        engine::Transform* parent = prop->transform()->parent();
        ASSERT_TRUE(Drag(t.prop, "Tea Pot"));
        EXPECT_EQ(Station().selected(), nullptr);
        EXPECT_EQ(Played().count("pick"), 0u);
        EXPECT_EQ(prop->transform()->parent(), parent);
        if (std::string(t.prop) == "Lid") ExpectNear(prop->transform()->position(), before);
        EXPECT_FALSE(Station().lidOnPot->activeSelf());
        EXPECT_TRUE(Station().helpOnRelease());
    }
    EXPECT_LT(since(), kFirstPick);
    h.Advance(kFirstPick - since() + 2 * kStep);
    EXPECT_TRUE(Spoon().canDrag);
    EXPECT_FALSE(Lid().canDrag);
}

// From the spoon to the next button, loud and with the sound off: the same steps either way.
struct TeaMakingRun : TeaMakingTest, testing::WithParamInterface<bool> {};

TEST_P(TeaMakingRun, SpoonLeavesLidAndTheWayOn) {
    const bool muted = GetParam();
    Open(muted);
    WaitUntilReady();
    TeaMakingScene& s = Station();
    GameObject* jar = s.tea;
    const Vec3 spoonStart = Spoon().transform()->localPosition();
    const Vec3 leavesStart = s.teaInSpoon->transform()->localPosition();

    // The spoon onto the pot: locked, hung over the pot, the leaves sliding in.
    const double in = CarryOntoPot("Spoon", [&] { return s.addingIng(); });
    ASSERT_GE(in, 0);
    EXPECT_EQ(s.selected(), &Spoon());
    EXPECT_FALSE(s.helpOnRelease());
    EXPECT_FALSE(Hint().isShowingHelp);
    EXPECT_FALSE(Spoon().canDrag);
    EXPECT_EQ(Spoon().transform()->parent(), s.teaPot.get());
    ExpectNear(Spoon().transform()->localPosition(), kSpoonOverPot);
    auto* sprinkle = Spoon().gameObject()->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(sprinkle, nullptr);
    EXPECT_TRUE(sprinkle->isPlaying());
    EXPECT_FALSE(Lid().canDrag);
    ExpectPlayed({{"pick", 1}, {"voice over", 1}});
    AdvanceTo(in + 0.5 + 2 * kStep);
    ExpectPlayed({{"sprinkle", 1}});

    // A second touch of the pot while the leaves go in changes nothing.
    TouchAgain("Spoon", "Tea Pot");
    AdvanceTo(in + 3.5 - 3 * kStep);
    ExpectPlayed({});
    EXPECT_TRUE(s.addingIng());
    EXPECT_FALSE(Lid().canDrag);
    EXPECT_EQ(Spoon().transform()->parent(), s.teaPot.get());

    // All in after 3.5 s: the empty spoon back in the jar, the lid free with its hint.
    AdvanceTo(in + 3.5 + 2 * kStep);
    ExpectNear(s.teaInSpoon->transform()->localPosition(), {-12, -74, 0});
    EXPECT_NE(leavesStart.y, -74);
    EXPECT_FALSE(s.addingIng());
    EXPECT_EQ(Spoon().transform()->parent()->gameObject(), jar);
    ExpectNear(Spoon().transform()->localPosition(), spoonStart);
    EXPECT_FALSE(Spoon().canDrag);
    EXPECT_TRUE(Lid().canDrag);
    EXPECT_TRUE(Hint().isShowingHelp);
    const Vec3 lidAt = Lid().transform()->position();
    const Vec3 pot = s.teaPot->position();
    ExpectNear(HintPoint("helpStartPos"), lidAt + kHintFromOffset);
    ExpectNear(HintPoint("helpEndPos"), {pot.x - 0.5f, pot.y + 1, pot.z});
    ExpectPlayed({});

    // The lid on the pot: it shows there, sparkles, shuts the steam in, and the next button
    // follows a second later.
    ASSERT_TRUE(s.smoke->activeInHierarchy()) << "no steam from the open pot";
    const double on = CarryOntoPot("Lid", [&] { return s.lidOnPot->activeSelf(); });
    ASSERT_GE(on, 0);
    EXPECT_EQ(s.selected(), &Lid());
    EXPECT_FALSE(Lid().gameObject()->activeSelf());
    EXPECT_TRUE(s.particles->activeSelf());
    ExpectPlayed({{"pick", 1}, {"lid", 1}, {"voice over", 1}});
    GameObject* next = h.Find("Next Button");
    AdvanceTo(on + 0.5);
    EXPECT_FALSE(s.smoke->activeInHierarchy());
    AdvanceTo(on + 1 - 2 * kStep);
    EXPECT_FALSE(next->activeSelf());
    EXPECT_FALSE(game::Constants::showAdOnLoad);
    AdvanceTo(on + 1 + 2 * kStep);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_TRUE(game::Constants::showAdOnLoad);
    EXPECT_EQ(s.settingsButton->storedNextScene(), "Tea Drinking Scene");
    auto played = Played();
    EXPECT_EQ(played.count("voice over"), muted ? 0u : 1u);
    EXPECT_EQ(played.count("applause"), muted ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Sound, TeaMakingRun, support::LoudAndMuted(), support::SoundName);

// Once the leaves are in, a lid let go away from the pot brings no hint back.
TEST_F(TeaMakingTest, ALidDroppedAwayFromThePotBringsNoHintBack) {
    Open();
    WaitUntilReady();
    SpoonTheLeaves();
    Played();
    EXPECT_TRUE(Hint().isShowingHelp);
    DropAway("Lid");
    auto played = Played();
    EXPECT_EQ(played["pick"], 1);
    EXPECT_EQ(played["drop"], 1);
    EXPECT_TRUE(Lid().canDrag);
    EXPECT_FALSE(Station().lidOnPot->activeSelf());
    h.Advance(3);
    EXPECT_FALSE(Hint().isShowingHelp);
    EXPECT_FALSE(HintShown());
}

// Pausing while a prop is held puts it back where it started; the lid still goes on afterwards.
TEST_F(TeaMakingTest, PausingWhileHoldingPutsThePropBack) {
    Open();
    WaitUntilReady();
    const Vec3 start = Spoon().transform()->localPosition();
    PressOn("Spoon");
    h.driver().Move(1000, 560);
    ASSERT_EQ(Spoon().transform()->parent()->gameObject()->name(), "Canvas");
    h.driver().Pause();
    h.driver().Resume();
    h.Frame();
    EXPECT_EQ(Spoon().transform()->parent()->gameObject(), Station().tea.get());
    ExpectNear(Spoon().transform()->localPosition(), start);
    h.driver().Release();

    SpoonTheLeaves();
    const Vec3 lidStart = Lid().transform()->localPosition();
    PressOn("Lid");
    h.driver().Move(700, 560);
    h.driver().Pause();
    h.driver().Resume();
    h.Frame();
    ExpectNear(Lid().transform()->localPosition(), lidStart);
    h.driver().Release();
    ASSERT_TRUE(Drag("Lid", "Tea Pot"));
    EXPECT_TRUE(Station().lidOnPot->activeSelf());
}

}  // namespace
