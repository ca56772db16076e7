/*
 * Holds the translation tables against English from two sides. One test compares the key list of
 * each language code with the English one, in both directions. The other scans the scene and
 * resource JSON for localized texts and looks up each key it finds in the English list, so
 * together they tie the screens to the tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/platform/asset_paths.h"
#include "game/frame/language.h"

using game::Language;

namespace {

namespace fs = std::filesystem;

std::string Join(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : ", ") + w;
    return out;
}

class TextTablesTest : public testing::Test {
protected:
    void SetUp() override {
        engine::AssetPaths::SetRoot(PLATTERLY_ASSETS_DIR);
        Language::Reset();
    }
    void TearDown() override { Language::Reset(); }
};

TEST_F(TextTablesTest, EveryLanguageHasExactlyTheKeysOfEnglish) {
    const std::vector<std::string> english = Language::Keys("en");
    ASSERT_FALSE(english.empty());
    for (const std::string& code : Language::Codes()) {
        const std::vector<std::string> keys = Language::Keys(code);
        std::vector<std::string> missing, extra;
        // Both ranges must be sorted alike, so this relies on the order Language::Keys gives. With
        // English a, b, c and a table of a, c, d, missing becomes b and extra becomes d.
        std::set_difference(english.begin(), english.end(), keys.begin(), keys.end(), std::back_inserter(missing));
        std::set_difference(keys.begin(), keys.end(), english.begin(), english.end(), std::back_inserter(extra));
        EXPECT_TRUE(missing.empty()) << code << " lacks " << Join(missing);
        EXPECT_TRUE(extra.empty()) << code << " has what English lacks: " << Join(extra);
    }
}

TEST_F(TextTablesTest, EveryKeyAScreenUsesIsInTheTables) {
    const std::vector<std::string> english = Language::Keys("en");
    // Matches only where "key" directly follows "type" in the JSON; capture 1 is the key.
    const std::regex use(R"re("type"\s*:\s*"LocalizedText"\s*,\s*"key"\s*:\s*"([^"]*)")re");
    int uses = 0;
    for (const char* folder : {"scenes", "resources"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(PLATTERLY_ASSETS_DIR) / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::stringstream text;
            text << std::ifstream(entry.path()).rdbuf();
            const std::string s = text.str();
            // The matches point into s, so s has to outlive the iterator.
            for (std::sregex_iterator m(s.begin(), s.end(), use), end; m != end; ++m, ++uses) {
                const std::string key = (*m)[1];
                EXPECT_TRUE(std::binary_search(english.begin(), english.end(), key))
                    << entry.path().filename() << " uses \"" << key << "\", which no table has";
            }
        }
    }
    // Without this floor the test would pass on finding nothing.
    EXPECT_GT(uses, 20) << "the screens' texts are no longer found where this test looks";
}

}  // namespace
