// The seasoning block on the seasoning lab, once per station's row of values, loud and muted:
// the shelf coming in, the shakers' run and the sauce's pour on the clock, each seasoning
// offered in shelf order, a second trigger while one goes in, and how each station finishes.
#include "game/stations/common/seasoning_station.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/labs/seasoning_lab.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Item;
using game::SeasoningLab;
using Seasoner = game::SeasoningStation::Seasoner;

// One station's values as its table gives them, to be seen on the lab.
struct Row {
    const char* name;
    Seasoner station;
    // Seconds after the shelf call at which the place sound plays and the 0.75 s slide starts.
    // They are separate because two rows slide at once and sound later: RiceMaking has the sound
    // at 0.45 and its shelf in at 0.75, while Ingredients sounds at 1 and is in at 1.75.
    float shelfInSound, shelfIn;  // after the shelf call
    bool freesInput;
    float raiseY;
    bool layers;  // salt and pepper show on the food
    Vec3 bottleAt;
    float pourSound;
    bool sauceByAlpha;
    Vec3 sauceScale;
    // Added between the tilt at 0.65 s and the kPour stretch, so it moves the sauce, the bottle's
    // return and the finish together.
    float sauceDelay;
    const char* finishCall;  // empty: the spoon hand-off
    bool smoke;
};

const Row kRows[] = {
    {"Ingredients", Seasoner::Ingredients, 1, 1, false, 30, true, {162, 232, 0}, 0, false, {1, 1, 1}, 0.1f, "", false},
    {"RiceMaking", Seasoner::RiceMaking, 0.45f, 0, true, 50, true, {102, 232, 0}, 0.2f, false, {1, 1, 0}, 0.3f, "", true},
    {"NoodlesFrying", Seasoner::NoodlesFrying, 0.45f, 0, true, 50, false, {102, 232, 0}, 0.2f, false, {1.5f, 1.5f, 0}, 0.3f,
     "ShowToppings", false},
    {"SoupMaking", Seasoner::SoupMaking, 1, 1, false, 80, true, {162, 232, 0}, 0, true, {}, 0.1f, "StartBoiling", false},
};

// Length of the shelf's slide in, its slide out and the spoon's slide in; the expected times add
// it to the moment a slide starts.
constexpr double kSlide = 0.75;
constexpr double kPour = 4.25;

// The remainder folds the difference into -180 to 180, so an angle read back as 237 matches the
// wanted -123: the difference is 360 and the remainder 0.
bool Angle(float z, float want) {
    return std::fabs(std::remainder(z - want, 360.0f)) < 0.5f;
}

struct SeasoningTest : support::StationTest {
    SeasoningLab& Lab() { return *Find("SceneManager")->GetComponent<SeasoningLab>(); }
    Item& ItemOf(const std::string& name) { return *Find(name)->GetComponent<Item>(); }
    GameObject* Shelf() { return Find("Spice Shelf"); }
    float Alpha(const std::string& name) { return Find(name)->GetComponent<engine::Image>()->color.a; }
    // Asks for the parent, not the position, so a seasoning lying at the right spot but still
    // under another object doesn't count as back.
    bool OnShelf(const std::string& name) { return Find(name)->transform()->parent() == Shelf()->transform(); }
    // Onto the bowl and let go once the station has taken it; the time it did.
    double Season(const std::string& name) {
        // The wait is for canDrag to go false, so the seasoning must be on offer before the call;
        // one that isn't offered yet would meet the condition without being taken. A negative
        // result means the bowl did not take it, and the expectation lets the test run on with
        // that value.
        const double at = CarryOnto(name, "Bowl", [&] { return !ItemOf(name).canDrag; }, true);
        EXPECT_GE(at, 0) << name << " was not taken by the bowl";
        return at;
    }
};

struct SeasoningRun : SeasoningTest, testing::WithParamInterface<std::tuple<Row, bool>> {};

TEST_P(SeasoningRun, ShelfThreeSeasoningsAndTheFinish) {
    const auto& [row, muted] = GetParam();
    Open("Seasoning Lab", muted);
    // Chosen before the clock moves on, because the shelf's times in the first block count from
    // here and depend on the row.
    Lab().Use(row.station);
    Find("Blocker")->SetActive(true);  // as if a drop were still going in
    const Vec3 bowl = Find("Bowl")->transform()->position();

    // The shelf comes in and offers the salt, pointing at the bowl.
    {
        support::Timeline t(h, h.now());
        const double in = SeasoningLab::kShelfCall + row.shelfIn + kSlide;
        t.Expect("shelf in", [&] { return std::fabs(Shelf()->transform()->localPosition().x) < kTol; }, in);
        t.Expect("salt offered", [&] { return ItemOf("Salt").canDrag; }, in);
        t.RunUntil(in + 0.6);
        t.CheckEvents(2 * kStep, 2 * kStep);
        t.CheckSounds({{"place", SeasoningLab::kShelfCall + row.shelfInSound}}, muted, 2 * kStep);
        EXPECT_FALSE(ItemOf("Pepper").canDrag);
        EXPECT_FALSE(ItemOf("Soya Sauce").canDrag);
        // The Blocker was switched on above, so an inactive one here proves that the station
        // itself freed the input.
        EXPECT_EQ(Find("Blocker")->activeSelf(), !row.freesInput);
        EXPECT_TRUE(Hint().isShowingHelp);
        ExpectNear(HintPoint("helpEndPos"), bowl + Vec3{-0.5f, 0, 0});
        Find("Blocker")->SetActive(false);
    }

    // Salt: raised, tipped, two sprinkles, back on the shelf, the pepper offered.
    const int before = Lab().count();
    {
        support::Timeline t(h, Season("Salt"));
        engine::Transform* salt = Find("Salt")->transform();
        t.Expect("raised", [&] {
            const Vec3 p = salt->localPosition();
            return std::fabs(p.x + 190) < 0.5f && std::fabs(p.y - row.raiseY) < 0.5f;
        }, 0.25);
        t.Expect("tipped", [&] { return Angle(salt->localEulerAngles().z, -123); }, 0.8);
        // The second sprinkle's shake is at 1.6 and the layer is full 0.55 s later, at 2.15. The
        // row without layers has no such event and is checked for a zero alpha below.
        if (row.layers) t.Expect("salt shows", [&] { return Alpha("Salt Layer") > 0.999f; }, 1.6 + 0.55);
        t.Expect("back on the shelf", [&] { return OnShelf("Salt"); }, 2.7);
        t.Expect("pepper offered", [&] { return ItemOf("Pepper").canDrag; }, 2.7);
        bool again = false;
        t.RunUntil(3, [&] {
            // The shaker still over the bowl: a second trigger changes nothing.
            if (!again && h.now() - t0 > 0 && Angle(salt->localEulerAngles().z, -123)) {
                again = true;
                Lab().ItemOnTriggerEnter(Find("Bowl"));
            }
        });
        EXPECT_TRUE(again);
        t.CheckEvents(2 * kStep, 2 * kStep);
        // One more, not two: the second trigger sent during the tilt must not be counted.
        EXPECT_EQ(Lab().count(), before + 1);
        if (!row.layers) {
            EXPECT_EQ(Alpha("Salt Layer"), 0);
        }
        EXPECT_EQ(Find("Steam")->activeSelf(), row.smoke);
        if (muted) {
            t.CheckSounds({}, true, 0);
        } else {
            ASSERT_EQ(t.sounds().count("shake"), 1u);
            const auto& shakes = t.sounds().at("shake");
            ASSERT_EQ(shakes.size(), 2u) << "one shake a sprinkle";
            EXPECT_NEAR(shakes[0], 1.1, 2 * kStep);
            EXPECT_NEAR(shakes[1], 1.6, 2 * kStep);
            t.CheckSounds({{"voice over", 2.7}}, false, 2 * kStep, true);
        }
    }

    // Pepper: the same run, with the same shaking clip.
    {
        support::Timeline t(h, Season("Pepper"));
        t.Expect("soya sauce offered", [&] { return ItemOf("Soya Sauce").canDrag; }, 2.7);
        t.RunUntil(3);
        t.CheckEvents(2 * kStep, 2 * kStep);
        EXPECT_EQ(Alpha("Pepper Layer"), row.layers ? 1 : 0);
        EXPECT_EQ(Alpha("Salt Layer"), row.layers ? 1 : 0) << "the salt stays";
        if (!muted) {
            EXPECT_EQ(t.sounds().count("shake") ? t.sounds().at("shake").size() : 0, 2u);
        }
    }

    // Sauce: under the bowl, tilted, poured, back on the shelf; then the station's finish.
    {
        const double at = Season("Soya Sauce");
        engine::Transform* bottle = Find("Soya Sauce")->transform();
        EXPECT_EQ(bottle->parent(), Find("Bowl")->transform());
        ExpectNear(bottle->localPosition(), row.bottleAt, 0.5f);
        support::Timeline t(h, at);
        // Ingredients gives 0.65 + 0.1 + 4.25 = 5.0 and RiceMaking 0.65 + 0.3 + 4.25 = 5.2. The
        // later events are written as offsets from this.
        const double poured = 0.65 + row.sauceDelay + kPour;
        t.Expect("tilted", [&] { return Angle(bottle->localEulerAngles().z, 132); }, 0.65);
        t.Expect("sauce in", [&] {
            GameObject* layer = Find("Soya Sauce Layer");
            if (row.sauceByAlpha) return Alpha("Soya Sauce Layer") > 0.999f;
            const Vec3 s = layer->transform()->localScale();
            return std::fabs(s.x - row.sauceScale.x) < 1e-3f && std::fabs(s.z - row.sauceScale.z) < 1e-3f;
        }, poured);
        t.Expect("bottle back", [&] { return OnShelf("Soya Sauce"); }, poured);
        // An empty name marks the two rows that hand over to the spoon; the others slide the shelf
        // out to x 655 and then report the named finish.
        const bool handOff = std::string(row.finishCall).empty();
        if (handOff) {
            t.Expect("spoon in", [&] { return std::fabs(Find("Spoon")->transform()->localPosition().x - 10) < kTol; },
                     poured + 1.15 + kSlide);
            t.Expect("stirring on", [&] { return Find("Mixing Script")->activeSelf(); }, poured + 1.15 + kSlide);
        } else {
            t.Expect("shelf out", [&] { return std::fabs(Shelf()->transform()->localPosition().x - 655) < kTol; },
                     poured + kSlide);
            t.Expect("finish called", [&] { return Lab().finished() == row.finishCall; }, poured + kSlide);
        }
        // Past the latest event of the rows, the spoon's arrival at 1.15 + 0.75 = 1.9 s after the
        // pour.
        t.RunUntil(poured + 2.2);
        t.CheckEvents(2 * kStep, 2 * kStep);
        EXPECT_EQ(Lab().count(), before + 3);
        EXPECT_FALSE(ItemOf("Soya Sauce").canDrag) << "each seasoning is used once";
        if (handOff) {
            EXPECT_FALSE(Find("SceneManager")->activeSelf());
            EXPECT_FALSE(Find("All Ingredients")->activeSelf());
            // The SceneManager is inactive by now, so the spoon has to be tied to the object that
            // takes over.
            EXPECT_EQ(ItemOf("Spoon").sceneManagerObject(), Find("Mixing Script"));
        }
        std::map<std::string, double> heard{{"sauce_pour", 0.65 + row.pourSound}, {"voice over", poured}};
        if (handOff) heard["place"] = poured + 1.2;
        t.CheckSounds(heard, muted, 2 * kStep, true);
        if (!muted) {
            // The shelf leaving; rice making says so once more before the hand-off's own.
            const size_t pops = t.sounds().count("pop") ? t.sounds().at("pop").size() : 0;
            EXPECT_EQ(pops, row.station == Seasoner::Ingredients ? 1u : row.station == Seasoner::RiceMaking ? 2u : 1u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SeasoningRun, testing::Combine(testing::ValuesIn(kRows), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Row, bool>>& i) {
                             // Gives names such as RiceMakingMuted. GoogleTest accepts letters,
                             // digits and underscores there, so a row's name must have no spaces
                             // and must be unique.
                             return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) ? "Muted" : "Loud");
                         });

TEST_F(SeasoningTest, ASeasoningLetGoAwayFromTheBowlGoesBackAndTheHintReturns) {
    Open("Seasoning Lab");
    h.Advance(SeasoningLab::kShelfCall + 1 + kSlide + 0.6);
    // Empties the sounds heard so far, so the count of drops below covers this drop alone.
    Played();
    DropAway("Salt", 1100, 650);
    EXPECT_TRUE(OnShelf("Salt"));
    EXPECT_TRUE(ItemOf("Salt").canDrag);
    EXPECT_EQ(Played()["drop"], 1);
    EXPECT_TRUE(Hint().isShowingHelp) << "the hint comes back while showHelp holds";
    // No seasoning went in, so the count stands at 3, as it does in the test below, where none
    // goes in either.
    EXPECT_EQ(Lab().count(), 3);
    EXPECT_FALSE(Find("Blocker")->activeSelf());
}

}  // namespace

namespace {

TEST_F(SeasoningTest, AHeldSeasoningDestroyedMeanwhileReadsAsNone) {
    Open("Seasoning Lab");
    h.Advance(SeasoningLab::kShelfCall + 1 + kSlide + 0.1);
    HoldAway("Salt", 1100, 650);
    ASSERT_EQ(Lab().selected(), &ItemOf("Salt"));
    engine::Destroy(Find("Salt"));
    // The destroy takes effect by the next frame, and the station must then read the lost item as
    // null rather than keep the old pointer.
    h.Frame();
    EXPECT_EQ(Lab().selected(), nullptr);
    // Nothing to put back, nothing to shake; the pepper is still to come.
    Lab().OnApplicationPause(true);
    Lab().ItemOnTriggerEnter(Find("Bowl"));
    // Ends the press whose item is gone, then waits long enough for a seasoning's 2.7 s run to
    // have shown itself if one had started by mistake.
    h.driver().Release();
    h.Advance(3);
    EXPECT_EQ(Lab().count(), 3);
    EXPECT_FALSE(Lab().puttingSeasoning());
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
}

}  // namespace
