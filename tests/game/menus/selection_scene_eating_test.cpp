// Eating at the table on the lab scene: every finished dish stands at once, handed the scene's
// sound player and prompt as the table hands them over.
#include "game/menus/selection_scene_eating.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/drive/driver.h"
#include "engine/platform/screen.h"
#include "engine/ui/event_system.h"
#include "game/frame/constants.h"
#include "tests/support/harness.h"

namespace {

using engine::GameObject;
using game::Constants;
using game::SelectionSceneEating;

// Dishes are looked up by full path; other names in these tests are mostly bare object names.
const std::string kDishes = "Canvas/Done Items/";

// Members are public because the checks in Kinds are lambdas outside the class that call Eating
// and Marks. The feast flag is static and would outlive a test, so it is reset on both sides.
class EatingTest : public testing::Test {
public:
    void SetUp() override {
        Constants::Reset();
        ASSERT_TRUE(h.LoadScene("Eating Lab"));
        eatNow = h.Find("Eat Now");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use eatNow
        // without a check.
        ASSERT_NE(eatNow, nullptr);
    }
    void TearDown() override { Constants::Reset(); }

    // The flag is what permits eating; showing the prompt gives the first bite or sip something to
    // hide.
    void Feast() {
        Constants::allItemsDone = true;
        eatNow->SetActive(true);
    }
    // Gives nullptr for an unknown dish or one without the component. Most callers use the result
    // directly, so the name must be right.
    SelectionSceneEating* Eating(const std::string& dish) {
        GameObject* go = h.Find(kDishes + dish);
        return go ? go->GetComponent<SelectionSceneEating>() : nullptr;
    }
    void Tap(const std::string& object) {
        std::string why;
        ASSERT_TRUE(h.driver().Tap(object, why)) << why;
    }
    // Press and release at a screen point, as a finger does.
    void TapAt(float x, float y) {
        h.driver().Press(x, y);
        h.driver().Release();
    }
    float Level(const std::string& surface) { return h.Find(surface)->transform()->localPosition().y; }
    // Counts by name because Bites also holds the garnish on some dishes, which is no mark.
    int Marks(const std::string& dish) {
        engine::Transform* bites = h.Find(kDishes + dish + "/Bites")->transform();
        int n = 0;
        for (int i = 0; i < bites->childCount(); ++i) n += bites->GetChild(i)->gameObject()->name() == "Bite";
        return n;
    }

    support::Harness h;
    GameObject* eatNow = nullptr;
};

// Every kind of eating, tapped as a child would tap it, before the feast and during it.
struct Kind {
    const char* label;
    // A bare object name, or a full path for a food picked out by its place under its dish.
    const char* tap;
    const char* clip;
    // Takes the running test as an argument: the list is built once and shared, so a lambda must
    // not hold on to one fixture.
    std::function<bool(EatingTest&)> ate;
};

// Each bite check expects exactly one mark, which works while each dish appears once in the list.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"sip", "Final Tea", "sounds/sip", [](EatingTest& t) { return t.Eating("Final Tea")->slurping(); }},
        {"spoonful", "Final Soup", "sounds/sip",
         [](EatingTest& t) { return t.Eating("Final Soup")->slurping(); }},
        {"soup noodles", "Final Soup Noodles", "sounds/sip",
         [](EatingTest& t) { return t.Eating("Final Soup Noodles")->slurping(); }},
        {"bite", "Dumpling 3", "sounds/bite", [](EatingTest& t) { return t.Marks("Final Dumplings") == 1; }},
        {"bite", "Roll 1", "sounds/bite", [](EatingTest& t) { return t.Marks("Final Spring Rolls") == 1; }},
        {"bite", "Canvas/Done Items/Final Rice/Rice", "sounds/bite",
         [](EatingTest& t) { return t.Marks("Final Rice") == 1; }},
        {"bite", "Chicken 2", "sounds/bite",
         [](EatingTest& t) { return t.Marks("Final Orange Chicken") == 1; }},
        {"bite", "Canvas/Done Items/Final Noodles/Noodles", "sounds/bite",
         [](EatingTest& t) { return t.Marks("Final Noodles") == 1; }},
    };
    return kinds;
}

TEST_F(EatingTest, BeforeTheFeastEveryTapDoesNothingAndThePromptStays) {
    eatNow->SetActive(true);  // the table never shows it before the feast; a tap must not touch it either way
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.tap);
        Tap(k.tap);
        h.Advance(0.1);
        EXPECT_FALSE(k.ate(*this)) << k.label;
        EXPECT_TRUE(eatNow->activeSelf());
    }
    // A longer wait at the end catches a sound or a sip that would start late. The surfaces must
    // still be at their starting levels, 0 and 30.
    h.Advance(1);
    EXPECT_TRUE(h.SoundsPlayed().empty());
    EXPECT_FLOAT_EQ(Level("Tea In Cup"), 0);
    EXPECT_FLOAT_EQ(Level("Soup"), 30);
}

TEST_F(EatingTest, DuringTheFeastEachTapEatsWithItsSoundAndHidesThePrompt) {
    Feast();
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.tap);
        // The previous round hid the prompt, so it has to be shown again for this tap to prove
        // anything.
        eatNow->SetActive(true);
        Tap(k.tap);
        EXPECT_TRUE(k.ate(*this)) << k.label;
        EXPECT_FALSE(eatNow->activeSelf());
        // Reading the sounds empties the list, so each round must have added exactly one clip.
        EXPECT_EQ(h.SoundsPlayed(), std::vector<std::string>{k.clip});
    }
}

// Each surface from its start in the template: the tea four sips to -210, the soups four
// spoonfuls to -170; then taps do nothing.
struct Surface {
    const char* dish;
    const char* surface;
    float start;
    float step;
    int spoonfuls;
};

TEST_F(EatingTest, SurfacesGoDownStepByStepAndStopWhereTheyShould) {
    // Four tea steps of -52.5 from 0 end at -210; four soup steps of -50 from 30 end at -170.
    const Surface surfaces[] = {
        {"Final Tea", "Tea In Cup", 0, -52.5f, 4},
        {"Final Soup", "Soup", 30, -50, 4},
        {"Final Soup Noodles", "Broth", 30, -50, 4},
    };
    Feast();
    for (const Surface& s : surfaces) {
        SCOPED_TRACE(s.dish);
        EXPECT_FLOAT_EQ(Level(s.surface), s.start);
        // Two taps more than there are spoonfuls. For the tea, taps 5 and 6 still expect 4 steps,
        // so the level stays at -210.
        for (int i = 1; i <= s.spoonfuls + 2; ++i) {
            Tap(s.dish);
            // Longer than the 0.9 s a sip takes, so each tap finds the dish free.
            h.Advance(1);
            const int eaten = std::min(i, s.spoonfuls);
            EXPECT_NEAR(Level(s.surface), s.start + eaten * s.step, 1e-3) << "tap " << i;
            EXPECT_FALSE(Eating(s.dish)->slurping());
        }
        // The two extra taps must be silent as well as without effect.
        EXPECT_EQ(h.SoundsPlayed().size(), static_cast<size_t>(s.spoonfuls));
    }
}

TEST_F(EatingTest, SoupThatMissesItsStopGoesOnDownWithEveryTap) {
    Feast();
    // From 0 the steps land on -50, -100, -150 and -200 and pass over the stop at -170. Six
    // spoonfuls therefore reach -300.
    h.Find("Soup")->transform()->SetLocalPosition({0, 0, 0});
    for (int i = 1; i <= 6; ++i) {
        Eating("Final Soup")->EatSoup();
        h.Advance(1);
        EXPECT_NEAR(Level("Soup"), -50.0f * i, 1e-3);
    }
}

TEST_F(EatingTest, TapsDuringASipAreLostAndTheNextIsTakenOnceItLands) {
    Feast();
    Tap("Final Tea");
    ASSERT_TRUE(Eating("Final Tea")->slurping());
    // Throws away the first sip's sound, so the empty list below speaks for the lost tap alone.
    h.SoundsPlayed();
    // Half way down the first sip: the tap is lost, and a bound stop changes nothing.
    h.Advance(0.45);
    Tap("Final Tea");
    Eating("Final Tea")->StopDrinking();
    EXPECT_TRUE(h.SoundsPlayed().empty());
    EXPECT_LT(Level("Tea In Cup"), 0);
    EXPECT_GT(Level("Tea In Cup"), -52.5f);
    // Free again once it lands.
    h.AdvanceUntil([&] { return !Eating("Final Tea")->slurping(); }, 1);
    EXPECT_NEAR(Level("Tea In Cup"), -52.5f, 1e-3);
    Tap("Final Tea");
    EXPECT_TRUE(Eating("Final Tea")->slurping());
    h.Advance(1);
    // Two sips of -52.5 make -105; a tap that had been stored up during the first would have
    // brought it lower.
    EXPECT_NEAR(Level("Tea In Cup"), -105, 1e-3);
}

TEST_F(EatingTest, TheSipTakesNineTenthsOfASecond) {
    Feast();
    Eating("Final Tea")->DrinkTea();
    const double t0 = h.now();
    h.AdvanceUntil([&] { return !Eating("Final Tea")->slurping(); }, 2);
    // Allows one and a half frames at 60 a second, 0.025 s, because the end of the sip is noticed
    // only on a frame.
    EXPECT_NEAR(h.now() - t0, 0.9, 1.5 / 60);
}

TEST_F(EatingTest, BitesLandUnderTheFingerAsThePlatesFirstChildAndAddUp) {
    Feast();
    float x = 0, y = 0;
    std::string why;
    ASSERT_TRUE(engine::Driver::ScreenPointOf("Dumpling 4", x, y, why)) << why;
    engine::Transform* bites = h.Find(kDishes + "Final Dumplings/Bites")->transform();
    GameObject* scallions = h.Find("Scallions");

    // Three points around the middle of one dumpling, far enough apart that a mark placed at a
    // fixed spot would fail.
    const float touches[][2] = {{x - 12, y + 6}, {x + 14, y - 4}, {x, y}};
    int n = 0;
    for (const auto& p : touches) {
        SCOPED_TRACE(++n);
        TapAt(p[0], p[1]);
        ASSERT_EQ(Marks("Final Dumplings"), n);
        // The newest mark is child 0 and pushes the earlier ones back, so this reads the mark of
        // the touch just made.
        engine::Transform* mark = bites->GetChild(0);
        EXPECT_EQ(mark->gameObject()->name(), "Bite");
        // The garnish stays over every mark.
        EXPECT_EQ(scallions->transform()->GetSiblingIndex(), bites->childCount() - 1);
        engine::Vec3 touched;
        // Projects the touch onto the dish's own plane to get the expected world position; the
        // check further down goes the other way, from the mark back to the screen.
        ASSERT_TRUE(engine::Camera::ScreenPointToWorldPointInRectangle(
            h.Find(kDishes + "Final Dumplings")->transform(), {p[0], p[1]}, touched));
        EXPECT_NEAR(mark->position().x, touched.x, 1e-3);
        EXPECT_NEAR(mark->position().y, touched.y, 1e-3);
        engine::Vec2 onScreen = engine::Camera::WorldToScreenPoint(mark->position());
        EXPECT_NEAR(onScreen.x, p[0], 0.5);
        EXPECT_NEAR(onScreen.y, p[1], 0.5);
    }
    EXPECT_EQ(h.SoundsPlayed().size(), 3u);
}

TEST_F(EatingTest, ATapBesideTheFoodTakesNoBite) {
    Feast();
    // The plate and the dip bowl are no targets: only the food is bitten.
    GameObject* dish = h.Find(kDishes + "Final Dumplings");
    // Takes a point in the dish's own coordinates to the world and then to the screen, so it
    // follows the dish wherever the scene puts it.
    engine::Vec2 p = engine::Camera::WorldToScreenPoint(dish->transform()->TransformPoint({100, 40, 0}));
    GameObject* top = engine::EventSystem::RaycastTop(p);
    // Else the point would not be beside the food at all.
    ASSERT_TRUE(top == nullptr || top->name().rfind("Dumpling", 0) != 0) << top->name();
    TapAt(p.x, p.y);
    EXPECT_EQ(Marks("Final Dumplings"), 0);
    EXPECT_TRUE(h.SoundsPlayed().empty());
}

// A dish missing a part it needs says which, and eats nothing.
TEST_F(EatingTest, AMissingPartIsNamedInTheLog) {
    Feast();
    SelectionSceneEating* rolls = Eating("Final Spring Rolls");
    rolls->plate = nullptr;
    // Announced before the call, so the error counts as expected; the last check finds that no
    // other error was logged.
    engine::Log::ExpectError("Final Spring Rolls: SelectionSceneEating.plate is not set");
    rolls->Bite();

    SelectionSceneEating* rice = Eating("Final Rice");
    // A default Template stands for no template at all and must be reported like a missing object.
    rice->bitePrefab = engine::Template();
    engine::Log::ExpectError("Final Rice: SelectionSceneEating.bitePrefab is not set");
    rice->Bite();
    EXPECT_EQ(Marks("Final Rice"), 0);

    SelectionSceneEating* tea = Eating("Final Tea");
    // Unlike the plate and the bite template, a missing sound player costs only the sound.
    tea->sfx = nullptr;
    engine::Log::ExpectError("Final Tea: SelectionSceneEating.sfx is not set; slurpSound stays silent");
    tea->DrinkTea();
    EXPECT_TRUE(tea->slurping());  // the sip itself still happens
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
}

}  // namespace
