/*
 * Writes config.json into a temporary asset root and checks what Config returns for it and what it
 * reports. Config reads the file at the first use and keeps the result, so WriteConfig reloads
 * after writing, and errors or warnings appear with the first read and not with the reload.
 * Several tests therefore compare log counts, to tell one report for the file from one per key.
 * The last test leaves the temporary folder and reads the game's own settings.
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

// Points the asset root at a temporary folder for the length of one test. The folder starts
// without a config.json, so a test that needs one writes it first.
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
    // Without the reload a second write in the same test would go unseen, since the file is kept
    // once read.
    void WriteConfig(const std::string& text) {
        dir_.Write("config.json", text);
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
    // Get returns text for any single value, so the number 3 reads as "3" and true as "true".
    EXPECT_EQ(Config::Get("retries"), "3");
    EXPECT_EQ(Config::Get("probeSeconds"), "2.5");
    EXPECT_EQ(Config::Get("enabled"), "true");
    EXPECT_EQ(Config::GetList("moreGames"),
              (std::vector<std::string>{"https://example.com/a", "https://example.com/b"}));
    // A single value read as a list gives a list of one, so a setting may be written either way.
    EXPECT_EQ(Config::GetList("storePage"), std::vector<std::string>{"https://example.com/store"});
    // A key with empty text is present, so Has tells it apart from a missing key, for which Get
    // returns empty text as well.
    EXPECT_TRUE(Config::Has("empty"));
    EXPECT_EQ(Config::Get("empty"), "");
    EXPECT_FALSE(Config::Has("socialPage"));
    EXPECT_EQ(Config::FilePath(), dir_ / "config.json");
}

TEST_F(ConfigTest, AMissingKeyOrAListReadAsOneNamesKeyAndFile) {
    WriteConfig(R"({"moreGames": ["https://example.com/a"]})");
    // Each function returns true when its read came back empty, which lets Get and GetList share
    // one table.
    struct Case {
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
        // Errors add up over the rows, so each row looks only for one more than before.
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
        // Removes the file of the previous row, so that the row with empty text really has none.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(dir_ / "config.json");
        if (!c.text.empty()) dir_.Write("config.json", c.text);
        Config::Reload();
        // The log is cleared after the reload, so the single error counted below must come from
        // the first Get. GetList and Has then find the file already judged and add nothing.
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
    // The expectations are set before the file is read, since an error is matched when it is
    // logged.
    Log::ExpectError("setting \"store\" must be text, a number or a list of them, not object");
    Log::ExpectError("setting \"links\" must be text, a number or a list of them, not a list holding null");
    Log::ExpectError(
        "setting \"adsLoadSeconds\" must be text, a number or a list of them, not number out of "
        "range (1e400)");
    Log::ExpectError(
        "setting \"moreGames\" must be text, a number or a list of them, not a list holding number "
        "out of range (-2e308)");
    // The largest double is about 1.8e308, so neither 1e400 nor -2e308 can be held. Four entries
    // are bad and one is good.
    WriteConfig(R"({"store": {"url": "https://example.com/"}, "links": ["https://example.com/", null],
                    "adsLoadSeconds": 1e400, "moreGames": [1, -2e308],
                    "socialPage": "https://example.com/social"})");
    EXPECT_EQ(Config::Get("socialPage"), "https://example.com/social");
    // Only socialPage has been asked for, yet all four errors are there: the whole file is checked
    // at the first read.
    EXPECT_EQ(Log::ErrorCount(), 4);
    EXPECT_EQ(Log::UnexpectedErrorCount(), 0);
    // Position 0 makes this a prefix test, so each message has to begin with the path of the file.
    for (const auto& e : Log::Errors()) EXPECT_EQ(e.rfind(dir_ / "config.json", 0), 0u) << e;
    EXPECT_EQ(Config::Get("store"), "");
    // One bad element drops the whole list, including the good address before it.
    EXPECT_TRUE(Config::GetList("links").empty());
    EXPECT_FALSE(Config::Has("adsLoadSeconds")) << "a reader with a fallback takes its fallback";
    // Reading the dropped entries adds no error, because they were reported when the file was
    // read.
    EXPECT_EQ(Log::ErrorCount(), 4);
}

TEST_F(ConfigTest, AKeyTheGameDoesNotReadOrOneGivenTwiceIsAWarning) {
    // Unknown keys share one warning that names at most five: with a to g there are seven, so five
    // are named and "2 more" stands for the rest. Repeated keys share one warning too.
    const struct {
        const char* text;
        std::vector<std::string> warnings;
        const char* storePage;  // as read: the last one given
    } cases[] = {
        {R"({"storePage": "https://example.com/a", "adsFill": false})", {}, "https://example.com/a"},
        {R"({"storPage": "https://example.com/a", "storePage": "https://example.com/b"})",
         {": setting \"storPage\" is not one the game reads; ignored"},
         "https://example.com/b"},
        {R"({"storePage": "", "a": 1, "b": 2, "c": 3, "d": 4, "e": 5, "f": 6, "g": 7})",
         {": settings \"a\", \"b\", \"c\", \"d\", \"e\" and 2 more are not ones the game reads; ignored"},
         ""},
        {R"({"storePage": "https://example.com/a", "adsFill": true, "storePage": "https://example.com/b",
             "adsFill": false})",
         {": \"storePage\", \"adsFill\" are given more than once; the last one given is read"},
         "https://example.com/b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> warnings;
        // The sink refers to a vector local to the loop body, so it is taken off again within the
        // same pass.
        Log::SetSink([&](engine::LogLevel level, const std::string& m) {
            if (level == engine::LogLevel::Warning) warnings.push_back(m);
        });
        WriteConfig(c.text);
        // The read must happen while the sink is set, as the warnings come with it.
        const std::string storePage = Config::Get("storePage");
        Log::SetSink({});
        std::vector<std::string> want;
        for (const auto& w : c.warnings) want.push_back(dir_ / "config.json" + w);
        EXPECT_EQ(warnings, want);
        EXPECT_EQ(storePage, c.storePage);
    }
    EXPECT_EQ(Log::ErrorCount(), 0);
}

// What a reader of a setting's value (the opener refusing an address) puts before its error.
TEST_F(ConfigTest, OriginNamesTheFileAndTheSettingHoldingAValue) {
    WriteConfig(
        R"({"storePage": "htp:/store", "makerStoreListing": "htp:/store", "socialPage": "htps//social",
                    "moreGames": ["https://example.com/a", "bad one"], "adsLoadSeconds": 3})");
    const std::string file = dir_ / "config.json";
    EXPECT_EQ(Config::Origin("htps//social"), "") << "nothing was read from the file yet";
    // One read is enough for Origin to know all the settings; the other values below are never
    // asked for by key.
    EXPECT_EQ(Config::Get("socialPage"), "htps//social");
    // Two settings with the same value are both named, in alphabetical order and not in file
    // order. The number is found by its text "3", a list entry carries its index, and unknown or
    // empty text has no origin.
    const struct {
        const char* value;
        std::string origin;
    } cases[] = {
        {"htps//social", file + ": setting \"socialPage\": "},
        {"bad one", file + ": setting \"moreGames[1]\": "},
        {"htp:/store", file + ": settings \"makerStoreListing\" and \"storePage\": "},
        {"3", file + ": setting \"adsLoadSeconds\": "},
        {"https://example.com/elsewhere", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Config::Origin(c.value), c.origin) << c.value;
}

TEST_F(ConfigTest, ReadOncePerAssetRoot) {
    WriteConfig(R"({"storePage": "https://example.com/one"})");
    EXPECT_EQ(Config::Get("storePage"), "https://example.com/one");
    // Written directly and not through WriteConfig, which would reload and hide what is being
    // checked.
    dir_.Write("config.json", R"({"storePage": "https://example.com/two"})");
    EXPECT_EQ(Config::Get("storePage"), "https://example.com/one") << "the file is not read again";

    TempDir other;
    other.Write("config.json", R"({"storePage": "https://example.com/other"})");
    // A new root is enough to have its file read, with no reload.
    engine::AssetPaths::SetRoot(other.path());
    EXPECT_EQ(Config::Get("storePage"), "https://example.com/other");
    engine::AssetPaths::SetRoot(dir_.path());
    // Only the current root's settings are kept, so coming back reads the file again and finds the
    // second text.
    EXPECT_EQ(Config::Get("storePage"), "https://example.com/two");
}

// The game's own settings: every address the game opens is one the opener takes, and the
// connectivity probe is a plain web address.
TEST(ShippedConfigTest, EveryAddressIsOneTheGameCanUse) {
    const std::string oldRoot = engine::AssetPaths::root();
    engine::AssetPaths::SetRoot(PLATTERLY_ASSETS_DIR);
    World::Reset();
    // In a dry run OpenURL still checks each address but starts no browser.
    engine::Application::SetDryRun(true);
    std::vector<std::string> warnings;
    Log::SetSink([&](engine::LogLevel level, const std::string& m) {
        if (level == engine::LogLevel::Warning) warnings.push_back(m);
    });
    // This is the first read of the shipped file, so its warnings arrive here while the sink is
    // set.
    EXPECT_TRUE(Config::Has("storePage"));
    Log::SetSink({});
    EXPECT_EQ(warnings, std::vector<std::string>{}) << "every key the game ships is one it reads";
    for (const char* key : {"storePage", "makerStoreListing", "privacyPolicy", "socialPage"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(engine::Application::OpenURL(Config::Get(key)));
    }
    const auto games = Config::GetList("moreGames");
    EXPECT_FALSE(games.empty());
    for (const auto& link : games) EXPECT_TRUE(engine::Application::OpenURL(link)) << link;
    // The probe has to use plain http, so an https address would fail here, while the next check
    // accepts both.
    EXPECT_EQ(Config::Get("internetProbe").rfind("http://", 0), 0u);
    EXPECT_EQ(Config::Get("geolocation").rfind("http", 0), 0u);
    EXPECT_EQ(Config::Get("opener"), "xdg-open");
    // Dry run and asset root are static and must be put back for the tests that follow.
    engine::Application::SetDryRun(false);
    engine::AssetPaths::SetRoot(oldRoot);
    World::Reset();
}

}  // namespace
