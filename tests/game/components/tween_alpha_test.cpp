/*
 * Runs the fade and colour tweens on small objects and reads the result off the graphics they
 * drive. A typical test gives an object its pictures, text or canvas group, adds the tween after
 * them, sets its fields, calls Begin and steps the world to a chosen moment. That order matters,
 * since the fade looks up what it drives when it wakes. The two tweens end differently: the fade
 * fires its completion event, while the colour tween only settles its result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/components/tween_alpha.h"
#include "game/components/tween_color.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::World;

// A power of two, so the step and its sums are exact in binary: 0.25 s is 16 steps and 1 s is 64,
// with no drift at the end of a run.
constexpr double kStep = 1.0 / 64;
// A straight run from 0 to 1: half the time gives half the change, so expected values can be
// worked out by hand.
const std::vector<engine::Vec3> kLinear{{0, 0, 1}, {1, 1, 1}};
const Color kTomato{0.9f, 0.3f, 0.2f, 1};

// Rounds to whole steps, so a time that is not a multiple of 1/64 s moves to the nearest one.
void Play(double seconds) {
    for (long i = 0, n = std::lround(seconds / kStep); i < n; ++i) World::Step(kStep);
}

struct Shows {
    bool image, rawImage, canvasGroup, text;
};

// An object with the parts asked for, each fully opaque in a colour of its own.
GameObject* MakeShowing(const Shows& s) {
    auto* go = GameObject::Create("Fader");
    if (s.image) go->AddComponent<engine::Image>()->color = kTomato;
    if (s.rawImage) go->AddComponent<engine::RawImage>()->color = kTomato;
    // The group is given no alpha here; the checks rely on it starting at 1.
    if (s.canvasGroup) go->AddComponent<engine::CanvasGroup>();
    if (s.text) go->AddComponent<engine::Text>()->color = kTomato;
    return go;
}

class TweenAlphaTest : public testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};

// One row: the parts the object has, and which of them should follow the fade. A part that is
// present but not expected to fade must stay at 1.
struct FadeCase {
    Shows shows;
    // What fades: the canvas group, the image, the raw image, the text.
    bool group, image, rawImage, text;
};

TEST_F(TweenAlphaTest, FadesTheGroupOrElseThePicturesAndAlwaysTheText) {
    const FadeCase cases[] = {
        {{true, false, false, false}, false, true, false, false},
        {{false, true, false, false}, false, false, true, false},
        {{false, false, false, true}, false, false, false, true},
        {{true, false, false, true}, false, true, false, true},
        // A group already fades what is under it: the pictures stay as they are.
        {{true, false, true, false}, true, false, false, false},
        {{true, true, true, true}, true, false, false, true},
    };
    for (const FadeCase& c : cases) {
        // Empties the world for each row, since the test framework calls SetUp only once for the
        // whole test.
        SetUp();
        GameObject* go = MakeShowing(c.shows);
        auto* fade = go->AddComponent<game::TweenAlpha>();
        fade->myCurve = kLinear;
        fade->duration = 1;
        fade->startValue = 1;
        fade->endValue = 0;
        fade->removeOnComplete = false;
        fade->Begin();
        // Looks at whichever parts the row gave the object. The label spells out the row, because
        // the same assertions serve all of them.
        auto check = [&](float alpha, const char* when) {
            const std::string label = std::string(when) + " image " + std::to_string(c.shows.image) +
                                      " raw " + std::to_string(c.shows.rawImage) + " group " +
                                      std::to_string(c.shows.canvasGroup) + " text " +
                                      std::to_string(c.shows.text);
            if (auto* g = go->GetComponent<engine::CanvasGroup>()) {
                EXPECT_NEAR(g->alpha, c.group ? alpha : 1, 1e-4) << label;
            }
            if (auto* i = go->GetComponent<engine::Image>()) {
                EXPECT_NEAR(i->color.a, c.image ? alpha : 1, 1e-4) << label;
                // A fade may change alpha only, so the colour's own channels must come through
                // exactly.
                EXPECT_EQ(i->color.r, kTomato.r) << label;
            }
            if (auto* r = go->GetComponent<engine::RawImage>()) {
                EXPECT_NEAR(r->color.a, c.rawImage ? alpha : 1, 1e-4) << label;
            }
            if (auto* t = go->GetComponent<engine::Text>()) {
                EXPECT_NEAR(t->color.a, c.text ? alpha : 1, 1e-4) << label;
                EXPECT_EQ(t->color.g, kTomato.g) << label;
            }
        };
        Play(0.25);
        // A quarter of the way from 1 to 0 leaves 0.75; the next 0.75 s completes the run.
        check(0.75f, "at 0.25 s");
        Play(0.75);
        check(0, "at the end");
    }
}

TEST_F(TweenAlphaTest, WaitsOutTheDelayWithoutTouchingTheAlpha) {
    GameObject* go = MakeShowing({true, false, false, false});
    auto* fade = go->AddComponent<game::TweenAlpha>();
    fade->myCurve = kLinear;
    fade->delay = 0.5f;
    fade->duration = 1;
    fade->startValue = 0;
    fade->endValue = 1;
    int completions = 0;
    fade->TweenCompleted.AddListener([&] { ++completions; });
    fade->Begin();
    auto* image = go->GetComponent<engine::Image>();
    Play(0.5);
    // With a startValue of 0, an alpha still at 1 shows that nothing is written until the delay is
    // over.
    EXPECT_EQ(image->color.a, 1);
    Play(0.5);
    // One second has passed, half of it delay, so half of the fade has run.
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4);
    Play(0.5);
    EXPECT_EQ(image->color.a, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenAlphaTest, PicksUpWhatWasAddedBeforeItWokeOnly) {
    // It looks its parts up when it wakes; a picture added later is not faded.
    auto* go = GameObject::Create("Late");
    // The object is active, so the tween wakes inside AddComponent, before the image exists.
    auto* fade = go->AddComponent<game::TweenAlpha>();
    auto* image = go->AddComponent<engine::Image>();
    fade->myCurve = kLinear;
    fade->duration = 1;
    fade->Begin();
    Play(0.5);
    EXPECT_EQ(image->color.a, 1);
    EXPECT_FALSE(fade->imageAlpha);
}

TEST_F(TweenAlphaTest, ColourGoesOntoTheImageTheTextAndARawImage) {
    GameObject* go = MakeShowing({true, true, false, true});
    auto* tint = go->AddComponent<game::TweenColor>();
    EXPECT_EQ(tint->startingColor, (Color{0, 0, 0, 1}));
    EXPECT_EQ(tint->endColor, (Color{0, 0, 0, 1}));
    tint->myCurve = kLinear;
    tint->duration = 1;
    tint->startingColor = {1, 0, 0, 1};
    tint->endColor = {0, 0, 1, 0.5f};
    int completions = 0;
    tint->TweenCompleted.AddListener([&] { ++completions; });
    tint->Begin();
    Play(0.5);
    const Color half{0.5f, 0, 0.5f, 0.75f};
    // Asking for Graphic reaches the image, the raw image and the text in one loop.
    for (engine::Graphic* g : go->GetComponents<engine::Graphic>()) {
        EXPECT_NEAR(g->color.r, half.r, 1e-4) << g->Type().name;
        EXPECT_NEAR(g->color.b, half.b, 1e-4) << g->Type().name;
        EXPECT_NEAR(g->color.a, half.a, 1e-4) << g->Type().name;
    }
    Play(0.5);
    // Its completion settles the result only: no event, and it stays on its object.
    EXPECT_EQ(tint->colorResults, tint->endColor);
    EXPECT_EQ(completions, 0);
    EXPECT_NE(go->GetComponent<game::TweenColor>(), nullptr);
    EXPECT_FALSE(tint->isPlaying);
    // The result above is exact, but the image may still show the colour of a slightly earlier
    // step; 1/32 allows for two steps.
    EXPECT_NEAR(go->GetComponent<engine::Image>()->color.b, 1, 1.0 / 32);
}

TEST_F(TweenAlphaTest, ColourTurnsRoundMidRunOnlyForSingleAndSwitch) {
    auto* go = MakeShowing({true, false, false, false});
    auto* tint = go->AddComponent<game::TweenColor>();
    tint->myCurve = kLinear;
    tint->duration = 1;
    tint->startingColor = {0, 0, 0, 1};
    tint->endColor = {1, 1, 1, 1};
    tint->myTweenType = game::TweenBase::playStyles::SingleAndSwitch;
    tint->Begin();
    Play(0.25);
    // Called a quarter of the way through, this exchanges the ends and heads back, so only the
    // quarter second already played is left to run.
    tint->Begin();
    Play(0.25);
    // Back at black a quarter second after turning round, and stopped with the ends exchanged again.
    EXPECT_EQ(tint->colorResults, (Color{0, 0, 0, 1}));
    EXPECT_FALSE(tint->isPlaying);
    EXPECT_EQ(tint->endColor, (Color{1, 1, 1, 1}));

    // Other styles carry on: a colour tween's Begin never restarts a run.
    tint->myTweenType = game::TweenBase::playStyles::Single;
    tint->Begin();
    Play(0.25);
    tint->Begin();
    Play(0.25);
    // Two quarter seconds of one run give 0.5. Had the second Begin restarted it, this would be
    // 0.25.
    EXPECT_NEAR(tint->colorResults.r, 0.5f, 1e-4);
}

}  // namespace
