/*
 * Drives the tweens that are described by a table of named parameters, with the completion given
 * as the name of a method on a script. The fixture builds a parent that carries the script and a
 * child without it, which lets the tests tell apart a completion sent to an explicit target from
 * one sent by default to the tweened object. The tests move the clock with RunTo or Frames and
 * then read the transforms and what the script recorded. Faulty tables must log one error each and
 * leave no tween behind.
 */
#include "engine/tween/named_tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/script.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "tween_test_support.h"

namespace tween_test {

// Stands in for a menu whose buttons hide themselves at the end of their moves.
class FoldingMenu : public engine::Script {
    ENGINE_COMPONENT(FoldingMenu)

public:
    // Names of the buttons in the order they were passed in, so a test sees both that the call
    // came and which argument it brought.
    std::vector<std::string> hidden;
    int arrivals = 0;
    // Takes a null button as well and records it as "null", so a lost parameter shows up as a
    // failed comparison and not as a crash.
    void HideButton(engine::GameObject* btn) {
        hidden.push_back(btn ? btn->name() : "null");
        if (btn) btn->SetActive(false);
    }
    void Arrived() { ++arrivals; }
};

// The strings given here are what "oncomplete" is looked up by. Changing one without the tables
// below turns its completion into a "has no operation named" error.
void FoldingMenu::Describe(engine::TypeInfo<FoldingMenu>& t) {
    t.Base<engine::Script>();
    t.Method("HideButton", &FoldingMenu::HideButton);
    t.Method("Arrived", &FoldingMenu::Arrived);
}
ENGINE_REGISTER(FoldingMenu)

}  // namespace tween_test

namespace {

using engine::GameObject;
using engine::Log;
using engine::NamedTween;
using engine::Time;
using engine::Tween;
using engine::TweenArgs;
using engine::Vec3;
using tween_test::FoldingMenu;

class NamedTweenTest : public tween_test::TweenWorld {
protected:
    void SetUp() override {
        TweenWorld::SetUp();
        settings = Make("Settings Button");
        menu = settings->AddComponent<FoldingMenu>();
        // A child of the button and without a FoldingMenu of its own, so "oncomplete" with no
        // target finds no operation on it. The error cases below depend on that.
        home = Make("Home", settings);
        home->transform()->SetLocalPosition({100, 30, 0});
    }
    GameObject* settings = nullptr;
    FoldingMenu* menu = nullptr;
    GameObject* home = nullptr;
};

TEST_F(NamedTweenTest, ALocalMoveOfOneAxisCallsItsCompletionByName) {
    // The parent stands away from the origin so that local and world differ: a move to world x
    // -100 would leave the child at local x -600.
    settings->transform()->SetLocalPosition({500, 0, 0});
    EXPECT_TRUE(NamedTween::MoveTo(home, {{"x", 100 - 200},
                                          {"time", 0.25f},
                                          {"islocal", true},
                                          {"easetype", "easeInBack"},
                                          {"oncomplete", "HideButton"},
                                          {"oncompletetarget", settings},
                                          {"oncompleteparams", home}}));
    // Half way, in back stands at -0.0876975, so x is 100 + (-200) * (-0.0876975), about 117.5.
    RunTo(0.125);
    // In back dips below its start before it leaves.
    EXPECT_GT(home->transform()->localPosition().x, 100);
    EXPECT_TRUE(menu->hidden.empty());
    RunTo(0.25);
    // Only x was in the table; y and z keep the values from SetUp.
    EXPECT_EQ(home->transform()->localPosition(), (Vec3{-100, 30, 0}));
    EXPECT_EQ(menu->hidden, std::vector<std::string>{"Home"});
    // HideButton received the object from "oncompleteparams" and switched it off.
    EXPECT_FALSE(home->activeSelf());
}

TEST_F(NamedTweenTest, AWorldMoveWithADelayCallsTheTweenedObjectByDefault) {
    settings->transform()->SetPosition({2, 0, 0});
    // There is no "oncompletetarget" here, so Arrived is looked for on the tweened object itself,
    // which has the menu. Integers are accepted where a number is expected.
    EXPECT_TRUE(
        NamedTween::MoveTo(settings, {{"y", 3}, {"time", 1}, {"delay", 0.5f}, {"oncomplete", "Arrived"}}));
    RunTo(0.5);
    EXPECT_EQ(settings->transform()->position(), (Vec3{2, 0, 0}));
    // The delay comes on top of the time: the move runs from 0.5 to 1.5, which makes 1.0 its
    // middle.
    RunTo(1.0);
    EXPECT_NEAR(settings->transform()->position().y, 1.5f, 0.01f);
    EXPECT_EQ(menu->arrivals, 0);
    RunTo(1.5);
    EXPECT_EQ(settings->transform()->position(), (Vec3{2, 3, 0}));
    EXPECT_EQ(menu->arrivals, 1);
}

TEST_F(NamedTweenTest, ScaleAndRotateTakeTheSameTable) {
    NamedTween::ScaleTo(home, {{"x", 2}, {"y", 0.5f}, {"time", 0.5f}});
    NamedTween::RotateTo(home, {{"z", 90}, {"time", 0.5f}, {"islocal", true}, {"easetype", "easeOutSine"}});
    RunTo(0.5);
    // Both tweens ran side by side on one object, and z, which the scale table leaves out, stays
    // at 1.
    EXPECT_EQ(home->transform()->localScale(), (Vec3{2, 0.5f, 1}));
    EXPECT_FLOAT_EQ(home->transform()->localEulerAngles().z, 90);
}

TEST_F(NamedTweenTest, TheyStopWithTheObjectsOtherTweens) {
    // The target may be given as a component too, here the menu and not its object.
    NamedTween::MoveTo(
        home,
        {{"x", 0}, {"time", 1}, {"islocal", true}, {"oncomplete", "Arrived"}, {"oncompletetarget", menu}});
    EXPECT_TRUE(Tween::IsTweening(home));
    // A named tween is held under its object like any other, so the plain cancel reaches it and
    // its completion is never called.
    Tween::Cancel(home);
    RunTo(2);
    EXPECT_EQ(menu->arrivals, 0);
}

TEST_F(NamedTweenTest, BadTablesAreErrorsNamingTheParameterAndStartNothing) {
    // A table with one mistake in it, and the part of the error text that must point at that
    // mistake.
    struct Bad {
        const char* fragment;
        TweenArgs args;
    };
    // Values are not converted between kinds: the integer 1 is no bool for "islocal", and true is
    // no number for "x". The Arrived case without a target fails because Home has no menu, while
    // the same name is found on the button and then fails only for its surplus argument.
    const Bad cases[] = {
        {"no parameter named \"speed\"", {{"x", 1}, {"speed", 2}}},
        {"parameter \"time\" expects a number, got string \"fast\"", {{"x", 1}, {"time", "fast"}}},
        {"parameter \"islocal\" expects a bool, got int 1", {{"x", 1}, {"islocal", 1}}},
        {"parameter \"x\" expects a number, got bool true", {{"x", true}}},
        {"parameter \"easetype\" names no ease: \"spring\"", {{"x", 1}, {"easetype", "spring"}}},
        {"parameter \"oncomplete\" expects an operation name", {{"x", 1}, {"oncomplete", 3}}},
        {"\"Settings Button\" has no operation named \"HideButtons\"",
         {{"x", 1}, {"oncomplete", "HideButtons"}, {"oncompletetarget", settings}}},
        {"\"Settings Button/Home\" has no operation named \"Arrived\"",
         {{"x", 1}, {"oncomplete", "Arrived"}}},
        {"\"oncompleteparams\" for FoldingMenu.Arrived: takes no argument",
         {{"x", 1}, {"oncomplete", "Arrived"}, {"oncompletetarget", settings}, {"oncompleteparams", 4}}},
        {"parameter \"oncompletetarget\" without \"oncomplete\"", {{"x", 1}, {"oncompletetarget", settings}}},
        {"parameter \"time\" cannot be below 0", {{"x", 1}, {"time", -1}}},
    };
    for (const Bad& b : cases) {
        Log::ExpectError(b.fragment);
        // Counted afresh for each table, so that one mistake has to give exactly one error and not
        // a string of them.
        const int before = Log::ErrorCount();
        EXPECT_FALSE(NamedTween::MoveTo(home, b.args)) << b.fragment;
        EXPECT_EQ(Log::ErrorCount(), before + 1) << b.fragment;
        // Besides the parameter, the message names the call and the object by its path from the
        // parent down.
        EXPECT_NE(Log::Errors().back().find("MoveTo on \"Settings Button/Home\""), std::string::npos)
            << Log::Errors().back();
    }
    EXPECT_EQ(Tween::Count(), 0u);
    // "islocal" means nothing to a scale.
    Log::ExpectError("no parameter named \"islocal\"");
    EXPECT_FALSE(NamedTween::ScaleTo(home, {{"x", 1}, {"islocal", true}}));
}

TEST_F(NamedTweenTest, ATargetGoneBeforeTheEndIsNotCalled) {
    GameObject* other = Make("Other");
    other->AddComponent<FoldingMenu>();
    NamedTween::MoveTo(home, {{"x", 0},
                              {"time", 0.5f},
                              {"islocal", true},
                              {"oncomplete", "Arrived"},
                              {"oncompletetarget", other}});
    // Three frames are about 0.05 s, so the target goes while the half-second move is still under
    // way.
    Frames(3);
    engine::Destroy(other);
    RunTo(1);
    // Losing the target costs only the call; the move itself still reaches its end. Nor does the
    // call fall back to the menu on the parent.
    EXPECT_FLOAT_EQ(home->transform()->localPosition().x, 0);
    EXPECT_EQ(menu->arrivals, 0);
}

}  // namespace
