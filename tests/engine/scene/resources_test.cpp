// Resource paths name files under the assets' resources folder, as the game loads voice-overs.
#include <gtest/gtest.h>

#include "engine/platform/asset_paths.h"
#include "engine/scene/resources.h"
#include "tests/support/harness.h"

namespace {

TEST(Resources, PathsLeadUnderTheResourcesFolder) {
    support::Harness h;
    EXPECT_EQ(engine::Resources::Clip("Sounds/Voice overs/3").path(), "resources/Sounds/Voice overs/3");
    EXPECT_EQ(engine::Resources::Picture("Thumbs/cake").path(), "resources/Thumbs/cake");
    for (int n = 1; n <= 7; ++n)
        EXPECT_TRUE(engine::Resources::Exists("Sounds/Voice overs/" + std::to_string(n))) << n;
    EXPECT_FALSE(engine::Resources::Exists("Sounds/Voice overs/8"));
    EXPECT_FALSE(engine::Resources::Exists("../sounds/bounce"));
}

}  // namespace
