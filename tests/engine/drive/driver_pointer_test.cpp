// The driver's pointer as plays and tests use it: taps and drags land where the object is drawn.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/support/harness.h"

namespace {

using ui_test::ClickProbe;
using ui_test::PointerProbe;

TEST(DriverPointer, TapClicksTheButtonWhereverTheScreenPutsIt) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}, std::pair{800, 600}}) {
        engine::DriveOptions o;
        o.width = w;
        o.height = h;
        support::Harness harness(o);
        ASSERT_TRUE(harness.LoadScene("UI Buttons"));
        harness.Frame();
        std::string why;
        ASSERT_TRUE(harness.driver().Tap("Power Button", why)) << why;
        // Both bound listeners ran: Count (1) and Add(10).
        EXPECT_EQ(harness.Find("Counter")->GetComponent<ClickProbe>()->clicks, 11) << w << "x" << h;
    }
}

TEST(DriverPointer, DragPressesMovesInStepsAndReleases) {
    support::Harness harness;
    ASSERT_TRUE(harness.LoadScene("UI Buttons"));
    harness.Frame();
    std::string why;
    ASSERT_TRUE(harness.driver().Drag("Marinating Area", "Power Button", 0.25, why)) << why;
    // Down (+100), drags after the threshold (+1 each), up (+1000), and no click: the finger left.
    const int clicks = harness.Find("Counter")->GetComponent<ClickProbe>()->clicks;
    EXPECT_GT(clicks, 1100);
    EXPECT_LT(clicks, 1100 + 16);
    EXPECT_FALSE(harness.driver().Drag("Marinating Area", "Nobody", 0.25, why));
    EXPECT_NE(why.find("Nobody"), std::string::npos);
}

TEST(DriverPointer, SpriteConditionReadsTheImage) {
    support::Harness harness;
    ASSERT_TRUE(harness.LoadScene("UI Buttons"));
    auto* image = harness.Find("Power Button")->GetComponent<engine::Image>();
    image->sprite = engine::Sprite("sprites/ui/icon_play");
    auto& d = harness.driver();
    EXPECT_TRUE(d.SpriteShows("Power Button", "icon_play").holds);
    EXPECT_TRUE(d.SpriteShows("Power Button", "ui/icon_play").holds);
    EXPECT_FALSE(d.SpriteShows("Power Button", "play").holds);  // a part of a name is not the name
    EXPECT_EQ(d.SpriteShows("Label", "x").saw, "\"Label\" has no image");
}

TEST(DriverPointer, PauseAndResumeReachTheAudioOutput) {
    support::Harness harness;
    harness.driver().Pause();
    EXPECT_TRUE(engine::Audio::paused());
    harness.driver().Resume();
    EXPECT_FALSE(engine::Audio::paused());
}

}  // namespace
