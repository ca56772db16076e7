/*
 * Plays clip files from the fixtures folder on objects built in code and compares the pose, the
 * playing state and the logged errors with known values. Make configures a player on an inactive
 * object and activates it; Advance then steps the world in fixed frames, so every check lands on a
 * known clip time. Animated alpha and sprites reach FadeSink through two hooks registered once for
 * the program. The world, the asset root and the time scale are global, so the fixture resets or
 * restores them around each test. The last test takes the same player through a loaded scene
 * instead.
 */
#include "engine/fx/animation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/asset_paths.h"
#include "engine/reflect/type_info.h"
#include "tests/support/harness.h"

namespace {

using engine::Animation;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// The macro must expand to a string literal, because it is joined to the path at compile time.
// Clip names such as "Animations/Slide" are resolved below this folder, with .json added.
const std::string kFixtures = PLATTERLY_TEST_DIR "/engine/fx/fixtures";
constexpr double kFrame = 1.0 / 60;

void Advance(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame; plain truncation could lose one when the
    // division lands just below an integer. 0.25 s gives 15 steps, and 0 s gives none.
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) World::Step(kFrame);
}

// Stands in for a graphic: takes animated alpha and sprites through the player's hooks.
class FadeSink : public engine::Script {
    ENGINE_COMPONENT(FadeSink)

public:
    // Starts at a value no clip here would write, so reading 1 later proves that the hook ran.
    float alpha = -1;
    engine::Sprite sprite;
};
void FadeSink::Describe(engine::TypeInfo<FadeSink>& t) {
    // Only the base is described; alpha and sprite are written by the hooks, not through
    // reflection.
    t.Base<engine::Script>();
}
ENGINE_REGISTER(FadeSink)

[[maybe_unused]] const bool kSinks = [] {
    Animation::AddAlphaTarget([](GameObject* go, float a) {
        auto* sink = go->GetComponent<FadeSink>();
        if (sink) sink->alpha = a;
        // The result tells the player whether this object took the value. An object without a
        // FadeSink gives false, which the test for the missing-target errors depends on.
        return sink != nullptr;
    });
    Animation::AddSpriteTarget([](GameObject* go, const engine::Sprite& s) {
        auto* sink = go->GetComponent<FadeSink>();
        if (sink) sink->sprite = s;
        return sink != nullptr;
    });
    return true;
}();

class AnimationTest : public testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // The root is global to the process, so the old one is kept here for TearDown to put back.
        root_ = engine::AssetPaths::root();
        engine::AssetPaths::SetRoot(kFixtures);
    }
    void TearDown() override {
        // RunsOnScaledTime ends with a scale of 0, which would freeze the clips of the tests after
        // it.
        engine::Time::SetTimeScale(1);
        World::Reset();
        engine::AssetPaths::SetRoot(root_);
    }

    // Configured while inactive, then activated the way a scene wakes it.
    Animation* Make(const std::string& clip, bool rect = false, bool playAutomatically = true) {
        GameObject* go = GameObject::Create("Logo");
        // Activation is what loads the clip and starts it, so the fields below have to be set
        // before it happens.
        go->SetActive(false);
        if (rect) {
            // Anchored in a corner of its parent, so its anchored and local positions differ.
            GameObject* panel = GameObject::Create("Panel");
            panel->transform()->MakeRect();
            panel->transform()->SetSizeDelta({200, 100});
            go->transform()->SetParent(panel->transform(), false);
            go->transform()->MakeRect();
            go->transform()->SetAnchors({0, 0}, {0, 0});
        }
        auto* anim = go->AddComponent<Animation>();
        anim->clip = clip;
        anim->playAutomatically = playAutomatically;
        go->SetActive(true);
        return anim;
    }

    std::string root_;
};

TEST_F(AnimationTest, KeyframedPoseAtTimes) {
    struct Case {
        double at;
        Vec2 position;
        float scale;
        float rotation;
        bool playing;
    };
    // Times count from activation, not from the row before. The first row takes no step at all, so
    // it checks that waking the object already applies the first pose. At 0.25 a quarter of the
    // way to (100, 50), scale 2 and 90 degrees gives (25, 12.5), 1.25 and 22.5.
    const Case cases[] = {
        {0, {0, 0}, 1, 0, true},
        {0.25, {25, 12.5f}, 1.25f, 22.5f, true},
        {0.5, {50, 25}, 1.5f, 45, true},
        {1.5, {100, 50}, 2, 90, true},  // the clip lasts 2 s; its keys end at 1
        {2.5, {100, 50}, 2, 90, false},
    };
    for (bool rect : {false, true}) {
        SCOPED_TRACE(rect ? "rect: anchored position" : "local position");
        World::Reset();
        Animation* anim = Make("Animations/Slide", rect);
        engine::Transform* t = anim->transform();
        double now = 0;
        for (const auto& c : cases) {
            // Steps only the difference, since one player runs through all the rows.
            Advance(c.at - now);
            now = c.at;
            const Vec2 p = rect ? t->anchoredPosition() : t->localPosition().xy();
            EXPECT_NEAR(p.x, c.position.x, 1e-3f) << "at " << c.at;
            EXPECT_NEAR(p.y, c.position.y, 1e-3f) << "at " << c.at;
            EXPECT_NEAR(t->localScale().x, c.scale, 1e-4f) << "at " << c.at;
            EXPECT_NEAR(t->localScale().y, c.scale, 1e-4f) << "at " << c.at;
            EXPECT_EQ(t->localScale().z, 1) << "a number scales x and y only";
            EXPECT_NEAR(t->localEulerAngles().z, c.rotation, 1e-3f) << "at " << c.at;
            EXPECT_EQ(anim->isPlaying(), c.playing) << "at " << c.at;
        }
    }
}

TEST_F(AnimationTest, WrapModes) {
    struct Case {
        const char* clip;
        double at;
        float y;
        bool playing;
    };
    // The numbers fit a rise from 0 to 100 in 1 s. At 1.25 s Once holds 100, Loop is 0.25 into its
    // second pass at 25, and PingPong is on its way down at 100 - 25 = 75. At 2.25 PingPong is
    // rising again, at 25.
    const Case cases[] = {
        {"Animations/RiseOnce", 1.25, 100, false},   {"Animations/RiseLoop", 1.25, 25, true},
        {"Animations/RiseLoop", 3.5, 50, true},      {"Animations/RisePingPong", 1.25, 75, true},
        {"Animations/RisePingPong", 2.25, 25, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        World::Reset();
        Animation* anim = Make(c.clip);
        Advance(c.at);
        EXPECT_NEAR(anim->transform()->localPosition().y, c.y, 1e-2f) << "at " << c.at;
        EXPECT_EQ(anim->isPlaying(), c.playing) << "at " << c.at;
    }
}

TEST_F(AnimationTest, DisablingFreezesThePoseAndEnablingCarriesOn) {
    Animation* anim = Make("Animations/RiseLoop");
    Advance(0.5);
    anim->SetEnabled(false);
    Advance(0.3);
    EXPECT_NEAR(anim->transform()->localPosition().y, 50, 1e-2f);
    EXPECT_TRUE(anim->isPlaying()) << "nothing is reset";

    // Enabling the player while its object is inactive must not advance it either. Had the clip
    // restarted, y would be 0 after activation; had time gone on during the gaps, the later 75
    // would be missed as well.
    anim->gameObject()->SetActive(false);
    anim->SetEnabled(true);
    Advance(0.3);
    anim->gameObject()->SetActive(true);
    EXPECT_NEAR(anim->transform()->localPosition().y, 50, 1e-2f) << "activation does not restart it";
    Advance(0.25);
    EXPECT_NEAR(anim->transform()->localPosition().y, 75, 1e-2f);
}

TEST_F(AnimationTest, PlayStartsOverAndStopKeepsThePose) {
    Animation* anim = Make("Animations/RiseOnce", false, false);
    Advance(0.5);
    EXPECT_FALSE(anim->isPlaying()) << "does not play without playAutomatically";
    EXPECT_EQ(anim->transform()->localPosition().y, 0);

    anim->Play();
    Advance(0.5);
    anim->Stop();
    Advance(0.5);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(anim->transform()->localPosition().y, 50, 1e-2f);
    anim->Play();
    // No frame is stepped between Play and this check, so Play itself has to apply the pose at
    // time 0.
    EXPECT_EQ(anim->transform()->localPosition().y, 0) << "Play shows the first pose at once";
}

TEST_F(AnimationTest, RunsOnScaledTime) {
    Animation* anim = Make("Animations/RiseOnce");
    engine::Time::SetTimeScale(0.5f);
    // One second at half speed is 0.5 s of clip time, hence 50. The following second at scale 0
    // adds nothing.
    Advance(1);
    EXPECT_NEAR(anim->transform()->localPosition().y, 50, 1e-2f);
    engine::Time::SetTimeScale(0);
    Advance(1);
    EXPECT_NEAR(anim->transform()->localPosition().y, 50, 1e-2f);
}

TEST_F(AnimationTest, PlaysClipsByName) {
    Animation* anim = Make("Animations/RiseOnce", false, false);
    // Filled in after the object woke, so Play has to look at the list when it is called. The
    // short name is the last part of the path.
    anim->clips = {"Animations/Slide"};
    EXPECT_TRUE(anim->Play("Slide"));
    EXPECT_TRUE(anim->IsPlaying("Slide"));
    EXPECT_FALSE(anim->IsPlaying("RiseOnce"));
    Advance(0.5);
    EXPECT_NEAR(anim->transform()->localPosition().x, 50, 1e-2f);
    EXPECT_TRUE(anim->Play("Animations/RiseOnce")) << "by path too";

    // Expected errors are announced before the call that logs them.
    engine::Log::ExpectError("Logo: Animation.Play: no clip named \"Wobble\"");
    EXPECT_FALSE(anim->Play("Wobble"));
    EXPECT_TRUE(anim->IsPlaying("RiseOnce")) << "an unknown name leaves the clip playing";
}

TEST_F(AnimationTest, AlphaAndSpriteGoToWhatTakesThem) {
    GameObject* go = GameObject::Create("Eye");
    go->SetActive(false);
    auto* sink = go->AddComponent<FadeSink>();
    go->AddComponent<Animation>()->clip = "Animations/Blink";
    go->SetActive(true);
    // Both values are there before the first step, because activation applies the first pose.
    EXPECT_EQ(sink->alpha, 1);
    EXPECT_EQ(sink->sprite.path(), "sprites/eye_open");
    Advance(0.25);
    // The fade runs from 1 to 0 over 1 s with flat tangents: at 0.25 that is 1 - 0.15625 =
    // 0.84375, where a straight line would give 0.75.
    EXPECT_NEAR(sink->alpha, 1 - (3 * 0.0625f - 2 * 0.015625f), 1e-4f) << "eased";
    EXPECT_EQ(sink->sprite.path(), "sprites/eye_open");
    Advance(0.5);
    // Sprites switch instead of blending: open at 0.25 s, shut at 0.75 s, and open again at 1.25 s
    // in the next pass.
    EXPECT_EQ(sink->sprite.path(), "sprites/eye_shut");
    Advance(0.5);
    EXPECT_EQ(sink->sprite.path(), "sprites/eye_open") << "looped";
}

TEST_F(AnimationTest, AlphaWithNothingToTakeItIsAnError) {
    engine::Log::ExpectError(
        "Logo: Animation: clip \"Animations/Blink\" animates alpha but nothing on the object");
    engine::Log::ExpectError("animates the sprite but nothing on the object");
    Make("Animations/Blink");
    // Thirty frames with both tracks running. The count stays at two, one error for alpha and one
    // for the sprite, so neither is repeated per frame.
    Advance(0.5);
    EXPECT_EQ(engine::Log::ErrorCount(), 2) << "each said once";
}

TEST_F(AnimationTest, ABrokenClipFileIsAnErrorNamingTheFileAndTheKey) {
    struct Case {
        const char* clip;
        const char* error;
    };
    const Case cases[] = {
        {"Animations/bad/BadTime", "Animations/bad/BadTime.json: tracks[0].keys[0].time: expects a number"},
        {"Animations/bad/BadProperty",
         "Animations/bad/BadProperty.json: tracks[0].property: expects position"},
        {"Animations/bad/BadValue", "Animations/bad/BadValue.json: tracks[0].keys[0].value: expects [x, y]"},
        {"Animations/bad/NotJson", "Animations/bad/NotJson.json: line 3:"},
        {"Animations/bad/BadWrap", "Animations/bad/BadWrap.json: wrapMode: expects Once, Loop or PingPong"},
        {"Animations/bad/Backwards",
         "Animations/bad/Backwards.json: tracks[0].keys[1].time: keys go back in time"},
        {"Animations/bad/Ragged", "Animations/bad/Ragged.json: tracks[0].keys[1].value: has 3 components"},
        {"Animations/Missing", "Animations/Missing.json: no such clip file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        World::Reset();
        // Clears the count from the row before, so that each row can expect exactly one error.
        engine::Log::Reset();
        engine::Log::ExpectError(c.error);
        // Automatic play is off, so the error shows that the clip is read on waking and not first
        // on Play.
        Animation* anim = Make(c.clip, false, false);
        EXPECT_EQ(engine::Log::ErrorCount(), 1) << "reported when the object wakes";
        anim->Play();
        EXPECT_FALSE(anim->isPlaying());
        EXPECT_EQ(engine::Log::ErrorCount(), 1) << "and only once";
        // Zero unexpected errors means that the single one logged was the one announced for this
        // row.
        EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
        engine::Log::ClearExpectations();
    }
}

TEST(AnimationSceneTest, ASceneStartsItsPlayer) {
    support::Harness h;
    // This test does not use the fixture, so it saves and restores the asset root itself.
    const std::string root = engine::AssetPaths::root();
    engine::AssetPaths::SetRoot(kFixtures);
    ASSERT_TRUE(h.LoadScene("FX Animation"));
    GameObject* logo = h.Find("Canvas/Logo");
    ASSERT_NE(logo, nullptr);
    h.Advance(0.5);
    EXPECT_NEAR(logo->transform()->anchoredPosition().x, 50, 0.5f);
    // Shadow has a player of its own that must stay idle, so loading a scene does not start every
    // player in it.
    EXPECT_FALSE(h.Find("Canvas/Shadow")->GetComponent<Animation>()->isPlaying());
    engine::AssetPaths::SetRoot(root);
}

}  // namespace
