// What the driver reports of the game must never end the play, whatever the game holds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/prefs.h"
#include "tests/support/harness.h"

namespace {

// A transform gone to infinity is what a dump is for; JSON cannot hold it as a number.
TEST(DriverChecks, DumpPrintsNumbersThatAreNotFiniteAsText) {
    support::Harness harness;
    ASSERT_TRUE(harness.LoadScene("UI Buttons"));
    constexpr float inf = std::numeric_limits<float>::infinity();
    engine::Transform* t = harness.Find("Power Button")->transform();
    // One vector carries infinity, its negative and NaN, so a single dump covers the three kinds
    // of value.
    t->SetLocalScale({inf, -inf, std::nanf("")});
    // 3e38 lies just under the largest float (about 3.4e38), so it is still finite and must come
    // out as a number.
    harness.Find("Menu")->transform()->SetAnchoredPosition({3e38f, 1.23456f});

    // A name dumps that object as the whole document; the empty name dumps the scene, with its
    // roots under "objects".
    for (const std::string object : {"Power Button", ""}) {
        std::string out;
        ASSERT_TRUE(harness.driver().Dump(object, out)) << object;
        const auto doc = nlohmann::json::parse(out);
        // For the scene dump both start as null, so a null after the search means the object was
        // not in the dump.
        nlohmann::json button = object.empty() ? nlohmann::json() : doc, menu;
        if (object.empty())
            for (const auto& root : doc["objects"])
                for (const auto& child : root.value("children", nlohmann::json::array())) {
                    if (child["name"] == "Power Button") button = child;
                    if (child["name"] == "Menu") menu = child;
                }
        ASSERT_FALSE(button.is_null()) << out;
        EXPECT_EQ(button["scale"], nlohmann::json::parse(R"(["inf", "-inf", "nan"])")) << object;
        if (object.empty()) {
            ASSERT_FALSE(menu.is_null()) << out;
            EXPECT_DOUBLE_EQ(menu["anchoredPosition"][0].get<double>(), double(3e38f));
            EXPECT_EQ(menu["anchoredPosition"][1].get<double>(), 1.2346) << "four places";
        }
    }
}

TEST(DriverChecks, APrefsCheckReadsAFloatTooSmallForANormalOne) {
    support::Harness harness;
    // 1e-40 is below the smallest normal float (about 1.18e-38) but is not zero. The check has to
    // read it without failing and count it as "0", while 0.5 stays different.
    engine::Prefs::SetFloat("Tiny", 1e-40f);
    EXPECT_TRUE(harness.driver().PrefsReads("Tiny", "0").holds);
    EXPECT_FALSE(harness.driver().PrefsReads("Tiny", "0.5").holds);
}

}  // namespace
