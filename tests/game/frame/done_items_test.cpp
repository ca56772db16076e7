// The run kept past a reload of the page: a kept run this build cannot read, or one that would
// replace a run already under way, leaves the table as the game has it, saying why once.
#include "game/frame/done_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/session_store.h"
#include "game/frame/constants.h"
#include "game/menus/selection_scene.h"
#include "tests/support/harness.h"

namespace {

using game::Constants;
using game::DoneItems;

struct DoneItemsTest : testing::Test {
    void TearDown() override { engine::Log::SetSink({}); }
    // The table after a reload that kept `run`; the warnings it logged go to `said`.
    game::SelectionScene* TableAfterAReload(const std::string& run) {
        engine::World::Reset();
        engine::SessionStore::Set(DoneItems::kRunKey, run);
        return Table();
    }
    game::SelectionScene* Table() {
        engine::Log::SetSink([this](engine::LogLevel level, const std::string& m) {
            if (level == engine::LogLevel::Warning) said.push_back(m);
        });
        EXPECT_TRUE(h.LoadScene("Selection Scene"));
        h.Advance(0.6);
        return h.Find("SceneManager")->GetComponent<game::SelectionScene>();
    }

    support::Harness h;
    std::vector<std::string> said;
};

TEST_F(DoneItemsTest, ARunThatCannotComeBackLeavesTheTableAsItIs) {
    const std::string header = "platterly run 1\n";
    struct Case {
        const char* what;
        std::string run;
        const char* says;  // empty: nothing to say
    };
    const Case cases[] = {
        {"another build's", "platterly run 0\ndone riceDone\n", "starts \"platterly run 0\""},
        {"a dish no table has", header + "done riceDone pizzaDone\n", "no dish is done as \"pizzaDone\""},
        {"no list of done dishes", header + "object 0 \"Final Rice\" \"\" 0\n", "does not say which dishes"},
        {"a dish that cannot be made", header + "done riceDone\nobject 0 \"Final Rice\" \"\" 0\ncomponent \"Oven\" 1\n",
         "its dishes, line 2: no component type \"Oven\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        said.clear();
        EXPECT_EQ(TableAfterAReload(c.run)->placedCount(), 0);
        EXPECT_FALSE(Constants::riceDone);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find("cannot be read back"), std::string::npos) << said[0];
        EXPECT_NE(said[0].find(c.says), std::string::npos) << said[0];
        // The table keeps the run as it now stands, for the next reload.
        EXPECT_EQ(engine::SessionStore::Get(DoneItems::kRunKey), header + "done\n");
    }

    // The tea is done in this run already: a kept run does not replace it.
    engine::World::Reset();
    engine::SessionStore::Set(DoneItems::kRunKey, header + "done riceDone soupDone\n");
    Constants::teaDone = true;
    said.clear();
    EXPECT_EQ(Table()->placedCount(), 1);
    EXPECT_FALSE(Constants::riceDone);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(engine::SessionStore::Get(DoneItems::kRunKey), header + "done teaDone\n");
}

}  // namespace
