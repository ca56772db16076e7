// The shared station blocks on the lab stove: the whole stove timeline on the simulated clock,
// loud and muted; picking and dropping with the hint replay; the prop lock; the pause handler;
// smoke, bubbles, the hint path, the handler variants and the next-button hand-off.
#include "game/stations/common/station_scene.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_log.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/settings_button.h"
#include "game/frame/sfx.h"
#include "game/frame/stored_keys.h"
#include "tests/game/stations/common/stove_lab_scene.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Item;
using game::StationScene;
using lab::StoveLabScene;

// Nothing is cached here: each accessor looks its object up by scene name when it is called, so
// the helpers go on working after a test opens the lab again. They dereference what they find
// without a check, so the object and its component have to exist.
struct StationLab : support::StationTest {
    // Loads the lab and lets the frame's opening fade end, so taps reach the stove.
    void Open(bool muted = false) { StationTest::Open("Station Lab", muted, 0.6); }
    StoveLabScene& Lab() { return *h.Find("SceneManager")->GetComponent<StoveLabScene>(); }
    Item& Jug() { return *h.Find("Water Jug")->GetComponent<Item>(); }
    engine::Button& PowerButton() { return *h.Find("Power Button")->GetComponent<engine::Button>(); }
    std::string PowerSprite() { return SpriteOf("Power Button"); }
    std::string BurnerSprite() { return SpriteOf("Burner"); }
    float LocalX(const std::string& name) { return h.Find(name)->transform()->localPosition().x; }
    float AlphaOf(GameObject* go) { return go->GetComponent<engine::Image>()->color.a; }
    // Picks the jug up and carries it to an empty spot, still held.
    void HoldJugAway() { HoldAway("Water Jug"); }
    // Taken from the button's position at the time of the call, plus the station's own offset, so
    // moving the button in the scene does not break the checks that use it.
    Vec3 HandAtPowerButton() {
        return h.Find("Power Button")->transform()->position() + StationScene::kPowerHandOffset;
    }
};

// ---- the stove from power-on to the next button, loud and muted

struct StoveTimeline : StationLab, testing::WithParamInterface<bool> {};

// The times below hang on two anchors read from the simulated clock: heat, once the heating has
// started, and off, once the stove is turned off. The checks stand just before and just after each
// expected moment, so a change to the station's times has to move both sides of the pair.
TEST_P(StoveTimeline, FromPowerOnToTheNextButton) {
    const bool muted = GetParam();
    Open(muted);
    StoveLabScene& lab = Lab();
    // Reading the sounds also empties the log, so each call covers only what was played since the
    // last one. Muted, the same steps have to leave the log empty, while the checks around them
    // stay the same for both runs.
    auto loud = [&](const std::vector<std::string>& clips) {
        if (muted) {
            EXPECT_TRUE(Played().empty());
        } else {
            Heard(clips);
        }
    };

    // Waiting for power: the hand blinks at the button, the jug cannot be picked.
    ExpectNear(Hint().transform()->position(), HandAtPowerButton());
    EXPECT_TRUE(Hint().isShowingHelp);
    // One listener before the tap; the later tests count again to see that arming the turn-off
    // does not stack a second one.
    EXPECT_EQ(PowerButton().onClick.listenerCount(), 1u);
    EXPECT_FALSE(Jug().canDrag);
    EXPECT_EQ(BurnerSprite(), "sprites/kitchen/stove_top_off");

    // The stove template's burner glows with no field of the station's.
    Tap("Power Button");
    loud({"switch", "stove_loop"});
    EXPECT_EQ(BurnerSprite(), "sprites/kitchen/stove_top_on");
    EXPECT_NE(PowerSprite().find("power_button_on"), std::string::npos);
    EXPECT_FALSE(PowerButton().enabled());
    EXPECT_TRUE(Jug().canDrag);
    EXPECT_TRUE(lab.helpOnRelease());
    EXPECT_TRUE(Hint().isShowingHelp);  // the path from the jug to the pan
    Tap("Power Button");                // the stove is on: a tap does nothing
    EXPECT_TRUE(h.SoundsPlayed().empty());

    // A zero delay still goes through the timer, so the call runs in the frame that follows; heat
    // is read after that frame to be the true start of the heating.
    lab.Invoke("BoilWater", 0);
    h.Frame();
    const double heat = h.now();
    loud({"boiling_loop"});
    // An assertion that stops the test, as the next line goes through the pointer. The source
    // exists when muted too; it is just not playing.
    ASSERT_NE(lab.heatingSource(), nullptr);
    EXPECT_EQ(lab.heatingSource()->isPlaying(), !muted);
    EXPECT_TRUE(h.Find("Progress Bar")->activeSelf());

    h.Advance(4);
    // The filler is at -180 after 4 s and at 0 after 8 s, so it moves 45 units a second. The
    // tolerance of 2 therefore allows about 0.04 s of difference in time.
    EXPECT_NEAR(LocalX("Filler"), -180, 2);
    EXPECT_NEAR(LocalX("Filler Item"), 0, 2);
    // Steps to a moment counted from heat and not by a fixed amount, so the rounding of earlier
    // steps to whole frames does not add up.
    h.Advance(heat + 8.05 - h.now());
    EXPECT_NEAR(LocalX("Filler"), 0, kTol);
    EXPECT_NEAR(LocalX("Filler Item"), 177, kTol);
    // The bar has been full since 8 s, but here it is not what ends the heating: the button stays
    // off and the bar stays up until the done call, between 8.95 and 9.05 s.
    h.Advance(heat + 8.95 - h.now());
    EXPECT_FALSE(PowerButton().enabled());
    EXPECT_TRUE(h.Find("Progress Bar")->activeSelf());

    // Done: the bar goes, the hand blinks at the button, which now turns the stove off.
    h.Advance(heat + 9.05 - h.now());
    EXPECT_TRUE(PowerButton().enabled());
    EXPECT_FALSE(h.Find("Progress Bar")->activeSelf());
    EXPECT_TRUE(Hint().isShowingHelp);
    ExpectNear(Hint().transform()->position(), HandAtPowerButton());
    // isShowingHelp is set as soon as the hint is asked for, while the hand itself comes on after
    // a delay. The two are checked apart for that reason, the second one 0.4 s later.
    h.Advance(0.4);
    EXPECT_TRUE(HintShown());
    // Throws away what was played up to here, so the check after the tap sees the turn-off's
    // sounds alone.
    h.SoundsPlayed();

    Tap("Power Button");
    const double off = h.now();
    loud({"switch", "boiling_loop"});
    EXPECT_EQ(BurnerSprite(), "sprites/kitchen/stove_top_off");
    EXPECT_FALSE(lab.heatingSource()->isPlaying());
    EXPECT_NE(PowerSprite().find("power_button_off"), std::string::npos);
    EXPECT_FALSE(PowerButton().enabled());
    EXPECT_FALSE(Hint().isShowingHelp);
    EXPECT_FALSE(HintShown());
    // The smoke runs on a timer called by name; if it were left running, puffs would go on rising
    // from a stove that is off.
    EXPECT_FALSE(lab.IsInvoking("SmokeAnimation"));

    GameObject* next = h.Find("Next Button");
    // The next button is due between 2.0 and 2.1 s after the turn-off, and is still hidden at the
    // first of these.
    AdvanceTo(off + 2.0);
    EXPECT_FALSE(next->activeSelf());
    AdvanceTo(off + 2.1);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(lab.settingsButton->storedNextScene(), "Tea Making Scene");
}

INSTANTIATE_TEST_SUITE_P(Sound, StoveTimeline, support::LoudAndMuted(), support::SoundName);

// A station whose bar is its timer (the noodle boiling): the full bar arms the turn-off, once,
// with no timer of its own.
TEST_F(StationLab, AFullBarMayArmTheTurnOffInsteadOfATimer) {
    Open();
    StoveLabScene& lab = Lab();
    // With no done call to make, the full bar is the one thing left that can arm the turn-off. The
    // values are changed before BoilWater runs, and the shorter bar time moves the expected moment
    // from 8 s to 3 s.
    lab.heatingValues.doneCall.clear();
    lab.heatingValues.doneWhenBarFull = true;
    lab.heatingValues.barTime = 3;
    ASSERT_TRUE(Tap("Power Button"));
    lab.Invoke("BoilWater", 0);
    h.Frame();
    const double heat = h.now();
    EXPECT_FALSE(lab.IsInvoking("DoneBoiling"));
    // Two frames either side of the 3 s mark: early enough that the bar cannot be full yet, late
    // enough that a frame of rounding does not fail the test.
    AdvanceTo(heat + 3 - 2 * kStep);
    EXPECT_FALSE(PowerButton().enabled());
    EXPECT_TRUE(h.Find("Progress Bar")->activeSelf());
    AdvanceTo(heat + 3 + 2 * kStep);
    EXPECT_TRUE(PowerButton().enabled());
    EXPECT_FALSE(h.Find("Progress Bar")->activeSelf());
    EXPECT_EQ(PowerButton().onClick.listenerCount(), 1u);
    AdvanceTo(heat + 12);
    // The bar stays full from 3 s on. Were the turn-off armed again on later frames, listeners
    // would have piled up on the button by 12 s, and one tap would run the turn-off several times.
    EXPECT_EQ(PowerButton().onClick.listenerCount(), 1u);
    EXPECT_TRUE(PowerButton().enabled());
}

// A machine on by itself (the deep fryer): the power-on leaves the button be; its heating loop
// takes the main source, where the stove's hum played, fading in, with no source of its own.
TEST_F(StationLab, AMachineWithoutAButtonHeatsOnTheMainSource) {
    Open();
    StoveLabScene& lab = Lab();
    // With the button out of play the handler is called directly. The jug and the burner must
    // still change as they do after a tap, while the button's sprite stays as it was.
    lab.stoveValues.powerButton = false;
    lab.heatingValues.mainFadeIn = 1;
    const std::string before = PowerSprite();
    lab.PowerButtonClicked();
    EXPECT_EQ(PowerSprite(), before);
    EXPECT_TRUE(Jug().canDrag);
    EXPECT_EQ(BurnerSprite(), "sprites/kitchen/stove_top_on");
    engine::AudioSource* main = lab.sfx->source();
    h.Advance(2.1);
    // Shows that the main source holds the stove's hum before the heating starts, so finding
    // boiling_loop on it further down means that the heating took it over.
    EXPECT_EQ(main->clip.name(), "stove_loop");
    h.SoundsPlayed();
    lab.BoilWater();
    h.Frame();
    EXPECT_TRUE(Heard({"boiling_loop"}));
    EXPECT_EQ(lab.heatingSource(), nullptr);
    EXPECT_EQ(main->clip.name(), "boiling_loop");
    EXPECT_TRUE(main->loop);
    // One frame into a fade of 1 s the volume has barely left zero; 1.1 s later the fade is over
    // and the volume is full.
    EXPECT_LT(main->volume, 0.2f);
    h.Advance(1.1);
    EXPECT_NEAR(main->volume, 1, kTol);
    EXPECT_TRUE(main->isPlaying());
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
}

// ---- picking and dropping

TEST_F(StationLab, ThePowerButtonOutlivingItsStationDoesNothing) {
    Open();
    engine::World::DestroyImmediate(&Lab());
    ASSERT_EQ(h.Find("SceneManager")->GetComponent<StoveLabScene>(), nullptr);
    // The listener outlives the station it belongs to, so the tap below does reach it, and it has
    // to cope with the station being gone. Lab() cannot be used from here on, since it would
    // dereference null.
    EXPECT_EQ(PowerButton().onClick.listenerCount(), 1u);
    Tap("Power Button");
    EXPECT_NE(PowerSprite().find("power_button_off"), std::string::npos);
    EXPECT_EQ(BurnerSprite(), "sprites/kitchen/stove_top_off");
    EXPECT_FALSE(Jug().canDrag);
}

TEST_F(StationLab, PickAndDropSoundAndTheHintReplaysOnlyWhileShowHelp) {
    // Each pass opens the lab afresh, so the second one starts from a stove that is off and a jug
    // that was never picked.
    for (bool showHelp : {true, false}) {
        SCOPED_TRACE(showHelp ? "showHelp" : "no showHelp");
        Open();
        Tap("Power Button");
        Lab().SetShowHelp(showHelp);
        h.SoundsPlayed();

        HoldJugAway();
        EXPECT_TRUE(Heard({"pick"}));
        EXPECT_EQ(Lab().selected(), &Jug());
        EXPECT_FALSE(Hint().isShowingHelp);

        h.driver().Release();
        EXPECT_TRUE(Heard({"drop"}));
        // The hint is asked for at once on release, but the hand appears only between 0.9 and 1.1
        // s later. Without showHelp neither happens.
        EXPECT_EQ(Hint().isShowingHelp, showHelp);
        h.Advance(0.9);
        EXPECT_FALSE(HintShown());
        h.Advance(0.2);
        EXPECT_EQ(HintShown(), showHelp);
        EXPECT_EQ(Lab().selected(), &Jug());  // kept after the drop
    }
}

TEST_F(StationLab, ReleaseAfterThePropLockSendsNothing) {
    Open();
    Tap("Power Button");
    // The carry gives back a negative time when the condition was never met. Here the jug is still
    // held once it has been accepted, which leaves the release to be done by hand below.
    ASSERT_GE(CarryOnto("Water Jug", "Sauce Pan", [&] { return Lab().acceptedDrops > 0; }), 0);
    ASSERT_EQ(Lab().acceptedDrops, 1);
    EXPECT_FALSE(Jug().canDrag);
    EXPECT_FALSE(Lab().helpOnRelease());
    h.SoundsPlayed();

    h.driver().Release();
    // Longer than the roughly one second a hint takes to come back after an ordinary drop, so a
    // replay sent by mistake would be visible by now.
    h.Advance(1.5);
    EXPECT_EQ(Played().count("drop"), 0u);
    EXPECT_FALSE(Hint().isShowingHelp);
    EXPECT_FALSE(HintShown());
}

// ---- the pause handler

TEST_F(StationLab, PausingPutsAHeldDraggableItemBack) {
    // pick says whether the jug is held when the pause comes, lock whether its drag is then
    // switched off, and pausedNotResumed which of the two events is under test. back is the
    // outcome: the jug at its start, or left where it was.
    struct Case {
        const char* name;
        bool pick, lock, pausedNotResumed, resetOnPause, back;
    } cases[] = {
        {"pause while held", true, false, true, true, true},
        {"resume while held", true, false, false, true, true},
        {"before the first pick", false, false, true, true, false},
        {"after the drag was disabled", true, true, true, true, false},
        // The pause ends the press: the item's own release takes it home.
        {"a station without the handler", true, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        Tap("Power Button");
        Lab().handlerValues.resetOnPause = c.resetOnPause;
        GameObject* jug = h.Find("Water Jug");
        const Vec3 start = jug->transform()->localPosition();
        if (c.pick) {
            HoldJugAway();
            // Switches the drag off while the jug is still in the hand. The pause handler must
            // leave such an item alone, as it may already have been placed.
            if (c.lock) Lab().ResetProps();
        } else {
            // Never picked, the jug is moved by hand instead. The shift of -200 and 100 is about
            // 224 units long, well over the 50 that the last check asks for, so an unwanted return
            // would show.
            jug->transform()->SetLocalPosition(start + Vec3{-200, 100, 0});
        }
        const Vec3 moved = jug->transform()->localPosition();
        if (c.pausedNotResumed) {
            h.driver().Pause();
        } else {
            h.driver().Pause();
            jug->transform()->SetLocalPosition(moved);  // only the resume may bring it back
            h.driver().Resume();
        }
        h.Frame();
        Vec3 now = jug->transform()->localPosition();
        if (c.back) {
            ExpectNear(now, start);
            // Local positions are relative to the parent, so matching the start means the same
            // place only if the jug is under the Canvas again.
            EXPECT_EQ(jug->transform()->parent()->gameObject()->name(), "Canvas");
        } else {
            EXPECT_GT((now - start).Length(), 50) << "the jug was put back";
        }
        // Leaves the game running and the press ended before the next case opens the lab.
        h.driver().Resume();
        h.driver().Release();
    }
}

// ---- smoke

TEST_F(StationLab, ACancelledSmokeCallLetsAStartedPuffFinish) {
    Open();
    StoveLabScene& lab = Lab();
    GameObject* smoke = h.Find("Smoke");
    // The bar, the bubbles and the done call are switched off so that the smoke is all the heating
    // does during the test.
    lab.heatingValues.bar = false;
    lab.heatingValues.bubbles = false;
    lab.heatingValues.doneCall.clear();
    lab.StartHeating();
    const double t0 = h.now();
    h.Advance(1.5);  // the first puff started at 1 s
    // Cancelling the named timer stops later puffs from starting; the tweens of the puff under way
    // are not tied to it and run to their end.
    lab.CancelInvoke("SmokeAnimation");

    h.Advance(t0 + 2.5 - h.now());  // half way up, fully in
    // The puff starts at 1 s and has risen by 4 s, so 2.5 s is its half way point: 45.5 lies
    // midway between 25 and 66.
    EXPECT_NEAR(smoke->transform()->localPosition().y, 45.5f, 1);
    EXPECT_NEAR(AlphaOf(smoke), 1, kTol);
    h.Advance(t0 + 4.1 - h.now());  // risen; fading since 2.74 s
    EXPECT_NEAR(smoke->transform()->localPosition().y, 66, kTol);
    EXPECT_GT(AlphaOf(smoke), 0.1f);
    EXPECT_LT(AlphaOf(smoke), 0.9f);
    h.Advance(t0 + 6 - h.now());  // faded out; no second puff at 5 s
    EXPECT_NEAR(AlphaOf(smoke), 0, kTol);
    // A second puff at 5 s would have put the smoke back at the bottom and on its way up again, so
    // the height of 66 shows that none began.
    EXPECT_NEAR(smoke->transform()->localPosition().y, 66, kTol);
    EXPECT_NEAR(smoke->transform()->localScale().x, 1, kTol);
}

TEST_F(StationLab, APuffRisesGrowsAndFadesWithItsStationsValues) {
    StationScene::SmokeValues soup;
    // Traced through the checks below, these give an alpha of 0.5 at 1 s, a scale of 0.8 at 1.5 s,
    // a height of 55 at 2 s, and a fade that starts at 2.65 s.
    soup.fromY = 10, soup.toY = 100, soup.moveTime = 4, soup.scaleFrom = 0.6f, soup.scaleTime = 3;
    soup.alphaTime = 2, soup.alphaFromZero = true, soup.fadeDelay = 0.65f;
    struct Case {
        const char* name;
        StationScene::SmokeValues v;
    } cases[] = {{"boiling water", {}}, {"soup", soup}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        GameObject* smoke = h.Find("Smoke");
        // A start value that tells the two kinds of fade-in apart: half way, one that begins at
        // zero reads 0.5, and one that begins at the current alpha reads 0.75.
        smoke->GetComponent<engine::Image>()->color.a = 0.5f;
        const auto& v = c.v;
        Lab().SmokePuff(v);
        const double t0 = h.now();
        const float alphaStart = v.alphaFromZero ? 0 : 0.5f;

        // Half way through each tween, in the order they reach it for both stations.
        h.Advance(v.alphaTime / 2);
        EXPECT_NEAR(AlphaOf(smoke), (alphaStart + 1) / 2, 0.02f);
        // Each step is the time still missing to a moment after t0, so a new row needs alphaTime,
        // scaleTime and moveTime in rising order, and half of moveTime before the fade begins.
        // Otherwise a step would be negative.
        h.Advance(t0 + v.scaleTime / 2 - h.now());
        EXPECT_NEAR(smoke->transform()->localScale().x, (v.scaleFrom + 1) / 2, 0.02f);
        h.Advance(t0 + v.moveTime / 2 - h.now());
        EXPECT_NEAR(smoke->transform()->localPosition().y, (v.fromY + v.toY) / 2, 1);
        // Full until the fade's delay is over, then down over its time.
        h.Advance(t0 + v.alphaTime + v.fadeDelay - 0.05 - h.now());
        EXPECT_NEAR(AlphaOf(smoke), 1, kTol);
        h.Advance(t0 + v.alphaTime + v.fadeDelay + v.fadeTime + 0.05 - h.now());
        EXPECT_NEAR(AlphaOf(smoke), 0, kTol);
    }
}

// ---- bubbles

TEST_F(StationLab, BubblesAppearOneByOneAndLoopTheirFramesAtSevenASecond) {
    Open();
    Lab().PlayBubbleAnimation(StationScene::Medium::Water);
    const double t0 = h.now();
    engine::Transform* box = h.Find("Water Bubbles")->transform();
    const int n = box->childCount();
    // Stops the test if the box is not as expected, since the code below indexes its children and
    // takes the minimum and maximum over them.
    ASSERT_EQ(n, 5);
    // Turned off before any bubble's delay is over: each still shows up.
    h.Advance(0.35);
    Lab().FadeBubbles(StationScene::Medium::Water, 2);

    // -1 marks a bubble not yet seen. The first frame that finds it active fixes its time, and
    // later frames leave that alone.
    std::vector<double> shown(n, -1);
    // Runs past 1.3 s, the latest moment at which a bubble may come on.
    while (h.now() - t0 < 1.5) {
        h.Frame();
        for (int i = 0; i < n; ++i)
            if (shown[i] < 0 && box->GetChild(i)->gameObject()->activeSelf()) shown[i] = h.now() - t0;
    }
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        // The delays lie between 0.4 and 1.3 s. A bubble is noticed only at the end of a frame, so
        // the upper bound gets one step more, and both get a little for rounding.
        EXPECT_GE(shown[i], 0.4 - 1e-6);
        EXPECT_LE(shown[i], 1.3 + engine::Driver::kStep + 1e-6);
    }
    // Equal extremes would mean that all the bubbles came on in the same frame.
    EXPECT_NE(*std::min_element(shown.begin(), shown.end()), *std::max_element(shown.begin(), shown.end()));

    // One bubble after it came on: faded in over a second, then its frames in turn, 1/7 s each,
    // round and round.
    auto* image = box->GetChild(0)->gameObject()->GetComponent<engine::Image>();
    h.Advance(t0 + shown[0] + 1.05 - h.now());
    EXPECT_NEAR(image->color.a, 1, kTol);
    // seen starts with the sprite already showing, so it holds one entry more than at: at[0] is
    // the moment of the change to seen[1].
    std::vector<std::string> seen{image->sprite.path()};
    std::vector<double> at;
    while (at.size() < 6) {
        h.Frame();
        if (image->sprite.path() != seen.back()) {
            seen.push_back(image->sprite.path());
            at.push_back(h.now());
        }
        // Keeps the loop from running for ever if the animation stalls. Six changes take less than
        // a second and begin before 2.5 s, so 5 s leaves ample room.
        ASSERT_LT(h.now() - t0, 5) << "the frames stopped";
    }
    // Starts at the second change, because the first one ends a frame that was already part of the
    // way through when the watch began.
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_NEAR(at[i] - at[i - 1], 1.0 / 7, engine::Driver::kStep + 1e-6);
    // Reads the frame's number from the last character of the path, so '1' gives 0 and '4' gives
    // 3, after which (3 + 1) % 4 leads back to 0. This holds only while the names end in a single
    // digit from 1 to 4.
    const auto frame = [](const std::string& path) { return path.back() - '1'; };
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(frame(seen[i]), (frame(seen[i - 1]) + 1) % 4) << seen[i];
}

// ---- the hint path

TEST_F(StationLab, TheHintPathIgnoresTheZOffset) {
    struct Case {
        float delay;
    } cases[] = {{0.5f}, {1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        Open();
        Lab().handlerValues.helpPathDelay = c.delay;
        engine::Transform* pan = h.Find("Sauce Pan")->transform();
        const Vec3 from{-3, -1, 20};
        Lab().ShowHelp(from, pan, {-0.5f, -0.5f, 4}, {-0.5f, 1, 7});

        const Vec3 end = HintPoint("helpEndPos");
        const Vec3 p = pan->position();
        // The end takes the x and y of its offset but keeps the pan's own z, so the 7 passed above
        // has no effect. The start does use its z offset: 20 + 4 gives the 24 checked below. The
        // end point is set at once, before the hand is visible.
        ExpectNear(end, {p.x - 0.5f, p.y + 1, p.z});
        h.Advance(c.delay - 0.05);
        EXPECT_FALSE(HintShown());
        h.Advance(0.1);
        EXPECT_TRUE(HintShown());
        ExpectNear(Hint().transform()->position(), {-3.5f, -1.5f, 24});
    }
}

// ---- handler variants

TEST_F(StationLab, HandlerVariantsWithBlockerAndGuard) {
    using G = StationScene::Guard;
    // The last two flags are the outcomes: whether the blocker is up while the item is held, and
    // whether the adding flag survives the release. A guard clears that flag when it applies,
    // which for ItemNamed depends on the name of the released item.
    struct Case {
        const char* name;
        bool blocker;
        G guard;
        const char* guardItem;
        bool blockerWhileHeld, addingAfterRelease;
    } cases[] = {
        {"plain", false, G::None, "", false, true},
        {"with blocker", true, G::None, "", true, true},
        {"with guard", true, G::Always, "", true, false},
        {"guard for another item", true, G::ItemNamed, "Spoon", true, true},
        {"guard for this item", true, G::ItemNamed, "Water Jug", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        StoveLabScene& lab = Lab();
        lab.handlerValues.blocker = c.blocker;
        lab.handlerValues.guard = c.guard;
        lab.handlerValues.guardItem = c.guardItem;
        // Set beforehand so that clearing it on release can be seen.
        lab.SetAddingIng(true);
        GameObject* blocker = h.Find("Blocker");
        GameObject* manager = h.Find("SceneManager");

        // Sent by name straight to the station, with no press or carry, so only the handlers are
        // at work. The cast hands the item over as a plain Object pointer.
        manager->SendMessage("SetSelectedItem", engine::Value(static_cast<engine::Object*>(&Jug())));
        EXPECT_EQ(blocker->activeSelf(), c.blockerWhileHeld);
        manager->SendMessage("ItemReleased", engine::Value(static_cast<engine::Object*>(&Jug())));
        // The blocker comes down on release in all five variants, whether or not the guard
        // applies.
        EXPECT_FALSE(blocker->activeSelf());
        EXPECT_EQ(lab.addingIng(), c.addingAfterRelease);
    }
}

// ---- the hand-off

TEST_F(StationLab, TheNextButtonHandOffByForm) {
    using F = StationScene::Form;
    struct Case {
        const char* name;
        F form;
        const char* nextScene;
        bool showAd, resetItem;
        bool applause, voiceOver;
    } cases[] = {
        {"animate, voice-over", F::AnimateVoiceOver, "Tea Making Scene", false, false, true, true},
        {"animate, ad, reset, the scene's next", F::Animate, "", true, true, true, false},
        {"no animation", F::NoAnimation, "Selection Scene", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::Constants::Reset();  // the cases share one world
        Open();
        StoveLabScene& lab = Lab();
        // The fallback: a row whose own nextScene is empty has to end up with this name, which
        // differs from the names in the other rows.
        lab.nextSceneName = "Noodles Eating Scene";
        lab.handOffValues = {c.nextScene, c.form, c.showAd, c.resetItem};
        Tap("Power Button");
        // Picked up and let go once, the jug is still the selected item when the next button
        // comes.
        HoldJugAway();
        h.driver().Release();
        GameObject* jug = h.Find("Water Jug");
        const Vec3 start = jug->transform()->localPosition();
        // Moved 300 units off its place, so the check can tell a reset from a jug that was simply
        // left there.
        jug->transform()->SetLocalPosition(start + Vec3{-300, 0, 0});
        h.SoundsPlayed();

        h.Find("SceneManager")->SendMessage("ShowNextButton");
        auto sounds = Played();
        EXPECT_TRUE(h.Find("Next Button")->activeSelf());
        EXPECT_EQ(lab.settingsButton->storedNextScene(), *c.nextScene ? c.nextScene : "Noodles Eating Scene");
        EXPECT_EQ(game::Constants::showAdOnLoad, c.showAd);
        // Works both ways: with resetItem the jug must be back at its start, and without it the
        // jug must still be away.
        EXPECT_EQ((jug->transform()->localPosition() - start).Length() < kTol, c.resetItem);
        EXPECT_EQ(sounds.count("applause"), c.applause ? 1u : 0u);
        EXPECT_EQ(sounds.count("voice over"), c.voiceOver ? 1u : 0u);
    }
}

// ---- names and bad scenes

TEST_F(StationLab, TheOperationsItemsAndTimersCallByNameAreRegistered) {
    // These methods are reached by a string through messages and timers, so a renamed or
    // unregistered one would still compile and fail only when it is called.
    const auto& type = StoveLabScene::StaticType();
    for (const char* name :
         {"SetSelectedItem", "ItemReleased", "ItemOnTriggerEnter", "ItemOnTriggerExit", "PowerButtonClicked",
          "TurnOffMachine", "SmokeAnimation", "DoneBoiling", "ShowNextButton", "OnNextClick", "BoilWater"})
        EXPECT_NE(type.FindMethod(name), nullptr) << name;
}

// What a station needs is checked as its scene loads: a file without it does not load, and
// the one line names the file, the object and the field.
TEST(StationScenes, AStationFileWithoutWhatItNeedsDoesNotLoad) {
    // value is the JSON text written in place of the field, which is why an empty string carries
    // its own quotes. says is the station's type and the field joined by a dot, and object is the
    // scene object that the message must name.
    struct Case {
        const char* scene;
        const char* field;
        const char* value;
        const char* says;
        const char* object = "SceneManager";
    } cases[] = {
        {"Boiling Water Scene", "saucePan", "null", "BoilingWaterScene.saucePan"},
        {"Boiling Water Scene", "stove", "null", "BoilingWaterScene.stove"},  // the kit's parts it places
        {"Boiling Water Scene", "progressBar", "null", "BoilingWaterScene.progressBar"},
        {"Tea Making Scene", "waterStreamSprites", "[]", "TeaMakingScene.waterStreamSprites"},
        {"Tea Making Scene", "settingsButton", "null", "TeaMakingScene.settingsButton"},  // every station's
        {"Tea Making Scene", "sfx", "null", "TeaMakingScene.sfx"},  // the frame's, given
        {"Tea Drinking Scene", "teaInCup", "null", "TeaDrinkingScene.teaInCup"},
        {"Tea Drinking Scene", "blocker", "null", "TeaDrinkingScene.blocker"},
        // The seasoning and eating blocks' own.
        {"Seasoning Lab", "spices", "null", "SeasoningLab.spices"},
        {"Ingredients Scene", "soyaSauce", "null", "DumplingIngredientsScene.soyaSauce"},
        {"Bite Lab", "plate", "null", "BiteLab.plate"},
        {"Dumpling Eating Scene", "bitePrefab", "null", "DumplingEatingScene.bitePrefab"},
        {"Ingredients Scene", "settingsButton", "null", "MixingScene.settingsButton", "Mixing Script"},
        {"Seasoning Lab", "help", "null", "MixingLab.help", "Mixing Script"},
        {"Dumpling Boiling Scene", "steamerInPot", "null", "DumplingBoilingScene.steamerInPot"},
        {"Dumpling Boiling Scene", "emptyJugSprite", "\"\"", "DumplingBoilingScene.emptyJugSprite"},
        {"Ingredients Scene", "shelfIngredients", "null", "DumplingIngredientsScene.shelfIngredients"},
        {"Dumpling Making Scene", "breads", "null", "DumplingMakingScene.breads"},
        {"Dumpling Making Scene", "blocker", "null", "DumplingMakingScene.blocker"},  // inherited
        {"Dumpling Eating Scene", "soyaSauce", "null", "DumplingEatingScene.soyaSauce"},
        // A scene placing a station's template that leaves out where it leads.
        {"Soup Noodles Boiling Scene", "nextSceneName", "\"\"", "NoodlesBoilingScene.nextSceneName",
         "Canvas/SceneManager"},
        {"Noodles Straining Scene", "nextSceneName", "\"\"", "NoodlesStrainingScene.nextSceneName",
         "Canvas/SceneManager"},
        // No vegetables to offer would leave the rice station stuck after the rice.
        {"Rice Making Scene", "ingredients", "[]", "RiceMakingScene.ingredients"},
        {"Rice Making Scene", "smoke", "null", "RiceMakingScene.smoke"},  // the seasoning's steam
        {"Fruit Cutting Scene", "knife", "null", "FruitCuttingScene.knife"},
        {"Juice Making Scene", "blocker", "null", "JuiceMakingScene.blocker"},  // inherited
    };
    // The process id keeps test processes running at the same time from writing over each other's
    // scene files.
    const std::string dir = testing::TempDir() + "platterly-required-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // Each row writes its variant under the same scene name, and a new harness then loads it
        // from the directory given in the options.
        ASSERT_TRUE(support::WriteSceneVariant(c.scene, c.field, c.value, dir, "Broken Station"));
        engine::DriveOptions options;
        options.sceneDirs = {dir};
        support::Harness h(options);
        // Gives the failed load a scene to fall back on: this one must still be active afterwards.
        ASSERT_TRUE(h.LoadScene("MainMenuScene"));
        // Announced before the load, so that the error it causes counts as expected.
        engine::Log::ExpectError("Broken Station.json");
        const size_t before = engine::Log::Errors().size();
        std::string why;
        EXPECT_FALSE(h.driver().LoadScene("Broken Station", why));
        ASSERT_EQ(engine::Log::Errors().size(), before + 1);
        const std::string& line = engine::Log::Errors().back();
        // Finding the text at position 0 means that the line starts with the file and the object;
        // the next check looks for the field and the reason.
        EXPECT_EQ(line.rfind(std::string("Broken Station.json: ") + c.object + ": ", 0), 0u) << line;
        EXPECT_NE(line.find(std::string(": ") + c.says + ": required, and not set"), std::string::npos)
            << line;
        EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenuScene");
        const std::string says = c.says;
        // The part before the dot is the type, so "BoilingWaterScene.saucePan" gives
        // BoilingWaterScene. It must be a registered type, or the check that no such component was
        // left behind would have nothing to look for.
        const auto* type = engine::TypeDescriptor::Find(says.substr(0, says.find('.')));
        ASSERT_NE(type, nullptr);
        GameObject* holder = GameObject::Find(c.object);  // none when nothing of the file loaded
        EXPECT_TRUE(!holder || !holder->GetComponent(*type)) << "the broken scene half-loaded";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
