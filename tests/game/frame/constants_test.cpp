// Game-wide state, the stored keys and the scene names as the rest of the game reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/game_flags.h"
#include "engine/platform/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/frame/constants.h"
#include "game/frame/scene_names.h"
#include "game/frame/stored_keys.h"
#include "tests/support/harness.h"

namespace {

using game::Constants;

// Pairs the name a flag is registered under with the address of its static field, so a test can
// set it directly and read it by name.
struct Flag {
    const char* name;
    bool* field;
};
// The tests loop over this table, so a new flag is covered once it has a row here.
const Flag kFlags[] = {
    {"teaDone", &Constants::teaDone},
    {"noodlesDone", &Constants::noodlesDone},
    {"soupDone", &Constants::soupDone},
    {"dumplingsDone", &Constants::dumplingsDone},
    {"springRollsDone", &Constants::springRollsDone},
    {"soupNoodlesDone", &Constants::soupNoodlesDone},
    {"riceDone", &Constants::riceDone},
    {"orangeChickenDone", &Constants::orangeChickenDone},
    {"allItemsDone", &Constants::allItemsDone},
    {"showAdOnLoad", &Constants::showAdOnLoad},
};

// The fields are static and outlive a test, so they are reset on both sides: before, against what
// ran earlier, and after, for what runs next.
class ConstantsTest : public ::testing::Test {
protected:
    void SetUp() override { Constants::Reset(); }
    void TearDown() override { Constants::Reset(); }
};

// Each flag reads as its own field by its own name, and no other.
TEST_F(ConstantsTest, FlagsReadByName) {
    for (const Flag& set : kFlags) {
        SCOPED_TRACE(set.name);
        Constants::Reset();
        *set.field = true;
        for (const Flag& f : kFlags) {
            // Starting from the opposite of the field means a Read that reports success without
            // writing the value still fails the comparison.
            bool value = !*f.field;
            ASSERT_TRUE(engine::GameFlags::Read(f.name, value)) << f.name << " is not registered";
            EXPECT_EQ(value, f.field == set.field) << f.name;
        }
    }
}

TEST_F(ConstantsTest, ResetIsAFreshStart) {
    for (const Flag& f : kFlags) *f.field = true;
    Constants::nextScene = "Tea Making Scene";
    Constants::Reset();
    for (const Flag& f : kFlags) EXPECT_FALSE(*f.field) << f.name;
    EXPECT_EQ(Constants::nextScene, "");
}

// Each test's and each play's fresh world starts with no dish done, whatever ran before it.
TEST_F(ConstantsTest, AFreshWorldIsAFreshStart) {
    for (const Flag& f : kFlags) *f.field = true;
    Constants::nextScene = "Tea Making Scene";
    // The flags are dirtied before the harness exists, so its construction alone has to clear
    // them.
    support::Harness h;
    for (const Flag& f : kFlags) EXPECT_FALSE(*f.field) << f.name;
    EXPECT_EQ(Constants::nextScene, "");
}

TEST_F(ConstantsTest, StoredKeysReadTheirDefaultsAndWriteUnderTheirNames) {
    support::Harness h;
    namespace K = game::StoredKeys;
    const game::IntKey ints[] = {K::sfx, K::mfx, K::rateCount, K::isFromGamePlay, K::ppAccepted};
    const std::set<std::string> expected = {"Sfx", "Mfx", "Rate Count", "isFromGamePlay", "PP Accepted"};
    std::set<std::string> names;
    for (const game::IntKey& k : ints) {
        names.insert(k.name);
        EXPECT_EQ(k.Read(), 0) << k.name;
        // 7 differs from both the key's default of 0 and the fallback of -1 below, so reading it
        // back proves the write landed under this exact name.
        k.Write(7);
        EXPECT_EQ(engine::Prefs::GetInt(k.name, -1), 7) << k.name;
    }
    // Comparing sets also catches two keys that share a name: five keys would then leave four
    // names.
    EXPECT_EQ(names, expected);
    for (const game::StringKey& k : {K::scene, K::noodles}) {
        EXPECT_EQ(k.Read(), "") << k.name;
        k.Write("Soup");
        EXPECT_EQ(engine::Prefs::GetString(k.name, "?"), "Soup") << k.name;
    }
    EXPECT_STREQ(K::scene.name, "Scene");
    EXPECT_STREQ(K::noodles.name, "Noodles");
}

// The build list starts at the splash and keeps the full order, listing only scenes that exist.
TEST_F(ConstantsTest, BuildListFollowsTheBuildOrder) {
    support::Harness h;
    const auto& order = game::SceneNames::kBuildOrder;
    const auto& list = engine::SceneManager::buildList();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front(), game::SceneNames::kSplash);
    // The search resumes just past the last match, so scenes may be skipped but not repeated or
    // reordered. With an order of A B C D, the list A C moves this to 1 and then 3; a B after that
    // is looked for from D on and not found.
    size_t at = 0;
    for (const std::string& name : list) {
        auto it = std::find(order.begin() + at, order.end(), name);
        ASSERT_NE(it, order.end()) << "\"" << name << "\" is out of order or not a scene of the game";
        at = static_cast<size_t>(it - order.begin()) + 1;
        EXPECT_TRUE(engine::SceneManager::SceneExists(name)) << name;
    }
    // The walk above accepts gaps, so the scenes that may not be left out are asked for by name.
    for (const char* required : {game::SceneNames::kMainMenu, game::SceneNames::kLoading})
        EXPECT_NE(std::find(list.begin(), list.end(), required), list.end()) << required;
}

// Every name ends in " Scene" but the three that never did; a slip here loads nothing.
TEST_F(ConstantsTest, SceneNamesFollowTheirPattern) {
    const std::set<std::string> bare = {"LoadingScene", "MainMenuScene", "FriesDressingScene"};
    std::set<std::string> seen;
    for (const char* n : game::SceneNames::kBuildOrder) {
        const std::string name = n;
        EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
        // " Scene" is six characters, and the size check keeps the subtraction from wrapping below
        // zero. "Tea Making Scene" has 16, so the comparison starts at 10.
        const bool spaced = name.size() > 6 && name.compare(name.size() - 6, 6, " Scene") == 0;
        // Exactly one of the two must hold: a name with the spaced ending may not be on the bare
        // list, and a name without it must be.
        EXPECT_TRUE(spaced != (bare.count(name) == 1)) << name;
    }
    EXPECT_EQ(seen.size(), 33u);
}

}  // namespace
