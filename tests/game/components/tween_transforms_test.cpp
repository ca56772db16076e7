/*
 * Plays vector tweens on a real transform in a stepped world and checks the positions, angles and
 * events that come out. Each test sets up a component on a child of a moved and turned parent,
 * starts it with Begin and lets Play run a number of fixed frames before it reads the transform.
 * The world is global, so the fixture resets it around each test, and tests that loop over cases
 * call SetUp again for fresh objects. The event counters belong to the fixture and keep counting
 * across those extra calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/components/tween_transforms.h"
#include "game/components/tween_value.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::World;
using game::TweenTransforms;
using Property = TweenTransforms::TransformTypes;

// A power of two, so the steps add up in binary without rounding: 16 of them are exactly 0.25 s.
constexpr double kStep = 1.0 / 64;
// Each key has its time in x and its value in y. The tests count on a straight line here, so half
// of the duration is half of the way.
const std::vector<Vec3> kLinear{{0, 0, 1}, {1, 1, 1}};

void Play(double seconds) {
    for (long i = 0, n = std::lround(seconds / kStep); i < n; ++i) World::Step(kStep);
}

void ExpectNear(Vec3 actual, Vec3 expected, const std::string& label, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << label;
    EXPECT_NEAR(actual.y, expected.y, eps) << label;
    EXPECT_NEAR(actual.z, expected.z, eps) << label;
}

class TweenTransformsTest : public testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        parent = GameObject::Create("Shelf");
        // Moved by 100 and turned by 30 degrees, so a tween that mixes up world and local values
        // gives different numbers.
        parent->transform()->SetLocalPosition({100, 0, 0});
        parent->transform()->SetLocalEulerAngles({0, 0, 30});
        object = GameObject::Create("Next Button", parent->transform());
    }
    void TearDown() override { World::Reset(); }

    // Set up before the component wakes, the way a scene file sets it.
    TweenTransforms* Make(Property property, Vec3 start, Vec3 end, float duration = 1) {
        // Waking already adjusts a rotation's start, so the fields have to be in place before
        // SetActive(true). A rotation from 0 to 200 comes back from here with a startingVector.z
        // of 360, without any Begin.
        object->SetActive(false);
        auto* t = object->AddComponent<TweenTransforms>();
        t->TweenTransformProperty = property;
        t->startingVector = start;
        t->endVector = end;
        t->myCurve = kLinear;
        t->duration = duration;
        // Keeps the component after its run, so that tests can still read t.
        t->removeOnComplete = false;
        t->EndingEvents.AddListener([this] { ++endings; });
        t->StartingEvents.AddListener([this] { ++startings; });
        t->TweenCompleted.AddListener([this] { ++completions; });
        object->SetActive(true);
        return t;
    }
    engine::Transform* tr() const { return object->transform(); }

    GameObject* parent = nullptr;
    GameObject* object = nullptr;
    int startings = 0, endings = 0, completions = 0;
};

TEST_F(TweenTransformsTest, DrivesTheChosenPropertyOfItsTransform) {
    struct Case {
        Property property;
        Vec3 start, end;
        Vec3 (*read)(engine::Transform*);
    };
    const Case cases[] = {
        {Property::Position, {100, 0, 0}, {100, 40, 0}, [](engine::Transform* t) { return t->position(); }},
        {Property::LocalPosition,
         {0, 0, 0},
         {0, 40, 0},
         [](engine::Transform* t) { return t->localPosition(); }},
        {Property::Scale, {1, 1, 1}, {2, 3, 1}, [](engine::Transform* t) { return t->localScale(); }},
        {Property::Rotation, {0, 0, 30}, {0, 0, 90}, [](engine::Transform* t) { return t->eulerAngles(); }},
        {Property::LocalRotation,
         {0, 0, 0},
         {0, 0, 60},
         [](engine::Transform* t) { return t->localEulerAngles(); }},
    };
    for (const Case& c : cases) {
        SetUp();
        TweenTransforms* t = Make(c.property, c.start, c.end);
        const std::string label = std::to_string(static_cast<int>(c.property));
        t->Begin();
        Play(0.5);
        ExpectNear(c.read(tr()), (c.start + c.end) * 0.5f, label + " half way");
        ExpectNear(t->getVector3Results(), (c.start + c.end) * 0.5f, label + " result");
        Play(0.5);
        ExpectNear(c.read(tr()), c.end, label + " at the end");
    }
    // World and local differ under the moved and turned parent.
    SetUp();
    Make(Property::Position, {100, 0, 0}, {100, 40, 0})->Begin();
    Play(1);
    // The move of 40 along world y, turned back by the parent's 30 degrees, is 40 * sin 30 = 20 in
    // x and 40 * cos 30 = 34.641 in y.
    ExpectNear(tr()->localPosition(), {20, 34.641f, 0}, "local of a world move");
}

TEST_F(TweenTransformsTest, RaisesItsEventsAroundARun) {
    TweenTransforms* t = Make(Property::LocalPosition, {0, 0, 0}, {0, 40, 0});
    Vec3 atEnding;
    // Copies the position while the event runs; reading it after Play could not tell whether the
    // last value was written before or after the event.
    t->EndingEvents.AddListener([&] { atEnding = tr()->localPosition(); });
    std::vector<std::string> order;
    t->TweenCompleted.AddListener([&] { order.push_back("completed"); });
    t->EndingEvents.AddListener([&] { order.push_back("ending"); });
    t->Begin();
    EXPECT_EQ(startings, 1);
    Play(1);
    EXPECT_EQ(endings, 1);
    EXPECT_EQ(completions, 1);
    ExpectNear(atEnding, {0, 40, 0}, "the transform is at the end when the ending events run");
    EXPECT_EQ(order, (std::vector<std::string>{"completed", "ending"}));
    Play(1);
    EXPECT_EQ(endings, 1);
}

TEST_F(TweenTransformsTest, ARotationTakesTheShortWay) {
    struct Case {
        Vec3 start, end;
        float quarter, half;  // local z at a quarter and half of the run
    };
    // The first case runs as if from 350 to 370: a quarter of the 20 degrees gives 355 and half
    // gives 360, which is 0. The second is its mirror, 10 to -10.
    const Case cases[] = {
        {{0, 0, 350}, {0, 0, 10}, 355, 0},  // through 360, not 340 degrees backwards
        {{0, 0, 10}, {0, 0, 350}, 5, 0},
        {{0, 0, 90}, {0, 0, 180}, 112.5f, 135},  // nothing to shorten
    };
    for (const Case& c : cases) {
        SetUp();
        TweenTransforms* t = Make(Property::LocalRotation, c.start, c.end);
        t->Begin();
        Play(0.25);
        EXPECT_NEAR(tr()->localEulerAngles().z, c.quarter, 1e-2) << c.start.z << " to " << c.end.z;
        Play(0.25);
        // An angle of 0 may read back as 359.999 or 0.001. Adding 180 to both sides moves them
        // away from that seam, so they compare as neighbours.
        EXPECT_NEAR(engine::WrapAngle(tr()->localEulerAngles().z + 180), engine::WrapAngle(c.half + 180),
                    1e-2)
            << c.start.z << " to " << c.end.z;
    }

    // Told not to, it goes the long way round.
    SetUp();
    object->SetActive(false);
    // Built by hand because Make wakes the component before it returns, too late to set
    // ignoreRebalance. Taken as plain numbers, 350 to 10 is at 180 half way.
    auto* t = object->AddComponent<TweenTransforms>();
    t->ignoreRebalance = true;
    t->TweenTransformProperty = Property::LocalRotation;
    t->startingVector = {0, 0, 350};
    t->endVector = {0, 0, 10};
    t->myCurve = kLinear;
    t->duration = 1;
    object->SetActive(true);
    t->Begin();
    Play(0.5);
    EXPECT_NEAR(tr()->localEulerAngles().z, 180, 1e-2);
}

TEST_F(TweenTransformsTest, AStartThatBecomesAFullTurnLeavesTheObjectJustShortOfIt) {
    // 200 degrees is more than half a circle, so the start moves up to 360 and the run covers 160
    // degrees downwards.
    TweenTransforms* t = Make(Property::LocalRotation, {0, 0, 0}, {0, 0, 200});
    EXPECT_FLOAT_EQ(t->startingVector.z, 360);
    EXPECT_NEAR(tr()->localEulerAngles().z, 359.99f, 1e-3);
    EXPECT_FLOAT_EQ(tr()->localEulerAngles().x, 0);
}

TEST_F(TweenTransformsTest, OnlyRotationsAreRebalanced) {
    // A move of 500 units must not be taken for a turn of more than half a circle.
    for (Property p : {Property::LocalPosition, Property::Scale, Property::Position}) {
        SetUp();
        TweenTransforms* t = Make(p, {-500, 0, 0}, {0, 0, 0});
        t->Begin();
        EXPECT_FLOAT_EQ(t->startingVector.x, -500) << static_cast<int>(p);
        Play(0.5);
        EXPECT_NEAR(t->vector3Results.x, -250, 1e-3) << static_cast<int>(p);
    }
}

TEST_F(TweenTransformsTest, TheDefaultVectorBecomesTheStartAfterTheFirstRun) {
    TweenTransforms* t = Make(Property::LocalPosition, {0, 0, 0}, {0, 40, 0});
    // The first run still begins at startingVector; the default replaces it when that run ends.
    // The second run then goes from -40 to 40 and is at 0 half way.
    t->useDefaultVector = true;
    t->defaultVector = {0, -40, 0};
    t->Begin();
    Play(1);
    EXPECT_TRUE(t->defaultVectorSet);
    ExpectNear(t->startingVector, {0, -40, 0}, "start");
    t->Begin();
    Play(0.5);
    ExpectNear(tr()->localPosition(), {0, 0, 0}, "half way from the default");

    // Restarted during its first run, it takes the default at once.
    SetUp();
    t = Make(Property::LocalPosition, {0, 0, 0}, {0, 40, 0});
    t->useDefaultVector = true;
    t->defaultVector = {0, 20, 0};
    t->Begin();
    Play(0.25);
    t->Begin();
    ExpectNear(t->startingVector, {0, 20, 0}, "start after restarting");
    Play(0.5);
    ExpectNear(tr()->localPosition(), {0, 30, 0}, "half way from the default");
}

TEST_F(TweenTransformsTest, AnOvershootingCurveCarriesAVectorPastItsEndButNotAValue) {
    // At half time the curve gives 1.5. The scale becomes 1 + 1.5 * (2 - 1) = 2.5, while the plain
    // value is held at its end, 2.
    const std::vector<Vec3> overshoot{{0, 0, 0}, {0.5f, 1.5f, 0}, {1, 1, 0}};
    TweenTransforms* t = Make(Property::Scale, {1, 1, 1}, {2, 2, 1});
    t->myCurve = overshoot;
    auto* value = object->AddComponent<game::TweenValue>();
    value->myCurve = overshoot;
    value->startValue = 1;
    value->endValue = 2;
    value->duration = 1;
    t->Begin();
    value->Begin();
    Play(0.5);
    ExpectNear(tr()->localScale(), {2.5f, 2.5f, 1}, "scale at the peak");
    EXPECT_FLOAT_EQ(value->value, 2);
}

TEST_F(TweenTransformsTest, RestartingDuringARun) {
    // SingleAndSwitch turns round where it is; any other style starts over, delay included.
    TweenTransforms* t = Make(Property::LocalPosition, {0, 0, 0}, {0, 40, 0});
    t->myTweenType = game::TweenBase::playStyles::SingleAndSwitch;
    t->Begin();
    Play(0.25);
    t->Begin();
    Play(0.125);
    // The run had come to y = 10; an eighth of a second back takes 5 off it.
    ExpectNear(tr()->localPosition(), {0, 5, 0}, "on the way back");
    EXPECT_EQ(startings, 2);

    SetUp();
    t = Make(Property::LocalPosition, {0, 0, 0}, {0, 40, 0});
    t->delay = 0.5f;
    t->Begin();
    Play(1);
    t->BeginInstantly();  // a vector tween's restart waits for its delay all the same
    EXPECT_FLOAT_EQ(t->timer, 0);
    Play(1.5);
    // The interrupted runs raised no ending events, and the count spans both halves of the test,
    // so this 1 is the last run alone.
    EXPECT_EQ(endings, 1);
}

}  // namespace
