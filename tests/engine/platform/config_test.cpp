/*
 * Checks how config.json under the asset root is read, cached and reported on when something is
 * wrong with it. Each fixture test points the asset root at its own folder, writes a file and
 * queries Config, with the log showing which errors that caused. Reading is lazy and happens once
 * per root, so a changed file needs Reload or a change of root to be seen. The last test reads the
 * game's real settings instead.
 */
#include "engine/platform/config.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/asset_paths.h"
#include "temp_dir.h"

namespace {

using engine::Config;
using engine::Log;
using engine::World;
using platform_test::TempDir;

// Swaps the asset root for a temporary folder and restores it afterwards, because the root is
// shared by the whole process.
class ConfigTest : public testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = engine::AssetPaths::root();
        engine::AssetPaths::SetRoot(dir_.path());
        World::Reset();
    }
    void TearDown() override {
        engine::AssetPaths::SetRoot(oldRoot_);
        World::Reset();
    }
    void WriteConfig(const std::string& text) {
        dir_.Write("config.json", text);
        // Without the reload, a test that had already read a setting would go on seeing the
        // earlier contents.
        Config::Reload();
    }

    TempDir dir_;
    std::string oldRoot_;
};

TEST_F(ConfigTest, ReadsTextNumbersAndLists) {
    WriteConfig(R"({
        // comments are allowed, as in scene files
        "storePage": "https://example.com/store",
        "retries": 3, "probeSeconds": 2.5, "enabled": true,
        "moreGames": ["https://example.com/a", "https://example.com/b"],
        "empty": ""
    })");
    EXPECT_EQ(Config::Get("storePage"), "https://example.com/store");
    // Numbers and booleans come back as text: 3 as "3", 2.5 as "2.5" and true as "true".
    EXPECT_EQ(Config::Get("retries"), "3");
    EXPECT_EQ(Config::Get("probeSeconds"), "2.5");
    EXPECT_EQ(Config::Get("enabled"), "true");
    EXPECT_EQ(Config::GetList("moreGames"),
              (std::vector<std::string>{"https://example.com/a", "https://example.com/b"}));
    // A single text value read as a list gives a list of one, so a setting may hold either form.
    EXPECT_EQ(Config::GetList("storePage"), std::vector<std::string>{"https://example.com/store"});
    // Get returns an empty string for an empty setting and for a missing one alike; Has tells them
    // apart.
    EXPECT_TRUE(Config::Has("empty"));
    EXPECT_EQ(Config::Get("empty"), "");
    EXPECT_FALSE(Config::Has("socialPage"));
    EXPECT_EQ(Config::FilePath(), dir_ / "config.json");
}

TEST_F(ConfigTest, AMissingKeyOrAListReadAsOneNamesKeyAndFile) {
    WriteConfig(R"({"moreGames": ["https://example.com/a"]})");
    struct Case {
        // Wrapped in a function so that the read, and the error it logs, happens inside the loop
        // after the expectation is set.
        std::function<bool()> read;
        std::string error;
    } cases[] = {
        {[] { return Config::Get("socialPage").empty(); }, "no setting \"socialPage\""},
        {[] { return Config::GetList("links").empty(); }, "no setting \"links\""},
        {[] { return Config::Get("moreGames").empty(); }, "\"moreGames\" is a list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Log::ExpectError(c.error);
        const int errors = Log::ErrorCount();
        EXPECT_TRUE(c.read());
        ASSERT_EQ(Log::ErrorCount(), errors + 1);
        EXPECT_NE(Log::Errors().back().find(dir_ / "config.json"), std::string::npos) << Log::Errors().back();
    }
}

TEST_F(ConfigTest, ABrokenFileIsOneErrorAndEverythingReadsEmpty) {
    struct Case {
        std::string text;  // empty: no file at all
        std::string error;
    } cases[] = {
        {"", "cannot be read"},
        {"{\n  \"storePage\": \"https://example.com/\",\n  \"x\" \n}", "not valid JSON (line 4:"},
        {"{\"storePage\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "not valid JSON (line 1: values nest deeper than 100 levels"},
        {"[\"https://example.com/\"]", "must hold one JSON object, not array"},
        {"\"https://example.com/\"", "must hold one JSON object, not string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // The previous case's file is removed first; otherwise the case with no text would read
        // that one instead of finding none.
        std::filesystem::remove(dir_ / "config.json");
        if (!c.text.empty()) dir_.Write("config.json", c.text);
        Config::Reload();
        // The log is emptied after the reload, so the single error counted below has to come from
        // the reads. The first read reports the file and the later ones stay quiet.
        Log::Reset();
        Log::ExpectError(c.error);
        EXPECT_EQ(Config::Get("storePage"), "");
        EXPECT_TRUE(Config::GetList("moreGames").empty());
        EXPECT_FALSE(Config::Has("storePage"));
        ASSERT_EQ(Log::ErrorCount(), 1) << "one error for the file, none per key";
        EXPECT_EQ(Log::UnexpectedErrorCount(), 0) << Log::Errors()[0];
        EXPECT_NE(Log::Errors()[0].find(dir_ / "config.json"), std::string::npos) << Log::Errors()[0];
    }
}

TEST_F(ConfigTest, AnEntryOfTheWrongKindIsReportedOnceAndTheRestReads) {
    // Both expectations come before the file is written, because the errors are logged as soon as
    // the file is read, whichever key is asked for.
    Log::ExpectError("setting \"store\" must be text");
    Log::ExpectError("setting \"links\" must be text");
    WriteConfig(R"({"store": {"url": "https://example.com/"}, "links": ["https://example.com/", null],
                    "socialPage": "https://example.com/social"})");
    EXPECT_EQ(Config::Get("socialPage"), "https://example.com/social");
    // Reading one good key has already reported both bad entries. Asking for those entries
    // afterwards gives empty results and adds no further errors.
    EXPECT_EQ(Log::ErrorCount(), 2);
    // A list with one bad element is dropped whole: "links" reads empty although its first element
    // is valid text.
    EXPECT_EQ(Config::Get("store"), "");
    EXPECT_TRUE(Config::GetList("links").empty());
    EXPECT_EQ(Log::ErrorCount(), 2);
}

TEST_F(ConfigTest, ReadOncePerAssetRoot) {
    WriteConfig(R"({"storePage": "https://example.com/one"})");
    EXPECT_EQ(Config::Get("storePage"), "https://example.com/one");
    dir_.Write("config.json", R"({"storePage": "https://example.com/two"})");
    EXPECT_EQ(Config::Get("storePage"), "https://example.com/one") << "the file is not read again";

    TempDir other;
    other.Write("config.json", R"({"storePage": "https://example.com/other"})");
    engine::AssetPaths::SetRoot(other.path());
    EXPECT_EQ(Config::Get("storePage"), "https://example.com/other");
    // Going back to the first root reads its file again and now finds "two", so the contents
    // cached for a root do not survive a switch away from it.
    engine::AssetPaths::SetRoot(dir_.path());
    EXPECT_EQ(Config::Get("storePage"), "https://example.com/two");
}

// The game's own settings: every address the game opens is one the opener takes, and the
// connectivity probe is a plain web address.
TEST(ShippedConfigTest, EveryAddressIsOneTheGameCanUse) {
    const std::string oldRoot = engine::AssetPaths::root();
    engine::AssetPaths::SetRoot(PLATTERLY_ASSETS_DIR);
    World::Reset();
    // A dry run applies the same address checks as a real opening but starts no browser.
    engine::Application::SetDryRun(true);
    for (const char* key : {"storePage", "makerStoreListing", "privacyPolicy", "socialPage"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(engine::Application::OpenURL(Config::Get(key)));
    }
    const auto games = Config::GetList("moreGames");
    // Without this check an empty list would let the loop below pass without testing anything.
    EXPECT_FALSE(games.empty());
    for (const auto& link : games) EXPECT_TRUE(engine::Application::OpenURL(link)) << link;
    EXPECT_EQ(Config::Get("internetProbe").rfind("http://", 0), 0u);
    EXPECT_EQ(Config::Get("geolocation").rfind("http", 0), 0u);
    EXPECT_EQ(Config::Get("opener"), "xdg-open");
    engine::Application::SetDryRun(false);
    engine::AssetPaths::SetRoot(oldRoot);
    World::Reset();
}

}  // namespace
