// The game starts whatever the settings file holds: a bad file is moved aside and named, its
// good keys are kept, and the child reaches the main menu as on any other start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/drive/driver.h"
#include "engine/platform/prefs.h"
#include "engine/scene/scene_manager.h"

namespace {

namespace fs = std::filesystem;

// Each case runs in a folder of its own with a fresh driver, so no case sees another's settings. A
// failed ASSERT ends the whole test, leaving later cases unrun.
TEST(BadSettings, TheGameStartsAndKeepsWhatIsGood) {
    // The garbage case gives its length, 10, because its bytes include nulls, at which a plain C
    // string would end.
    const struct {
        const char* name;
        std::string bytes;
        int sfx;            // what "Sfx" reads once the main menu shows
        const char* named;  // in the error besides the file
    } cases[] = {
        {"nested thirty thousand deep", std::string(30000, '[') + std::string(30000, ']'), 0, "nest deeper"},
        {"a wrong type beside a good key", R"({"Sfx": {"int": 1}, "Mfx": {"int": "x"}})", 1, "\"Mfx\""},
        {"a bare value beside a good key", R"({"Mfx": 1, "Sfx": {"int": 1}})", 1, "\"Mfx\""},
        {"a number beyond range beside a good key", R"({"Sfx": {"int": 1}, "Mfx": {"float": 1e400}})", 1,
         "\"Mfx\" ({\"float\":1e400 (out of range)})"},
        {"huge", "{\"Sfx\": {\"int\": 1}, \"Pad\": {\"string\": \"" + std::string(1 << 20, 'x') + "\"}}", 0,
         "larger than"},
        {"empty", "", 0, "not valid JSON"},
        {"garbage", std::string("\x1f\x8b\x08\0\0\0\0\0\x02\xff", 10), 0, "not valid JSON"},
    };
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path root = fs::path(testing::TempDir()) / ("bad_settings-" + std::to_string(::getpid()));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root / std::to_string(n++);
        fs::create_directories(folder);
        // The unnamed stream closes at the end of this statement, so the bytes are written out
        // before the driver starts.
        std::ofstream(folder / "prefs.json", std::ios::binary) << c.bytes;
        // Clears what the previous case logged, so that the count of one below belongs to this
        // case.
        engine::Log::Reset();
        engine::Log::ExpectError("prefs.json");

        engine::DriveOptions options;
        options.prefsDir = folder.string();
        engine::Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.Start(why)) << why;
        EXPECT_TRUE(
            driver.AdvanceUntil([] { return engine::SceneManager::activeSceneName() == "MainMenuScene"; }, 5))
            << "still on " << engine::SceneManager::activeSceneName();

        // Must hold before the first error is indexed below.
        ASSERT_EQ(engine::Log::ErrorCount(), 1);
        const std::string& error = engine::Log::Errors()[0];
        EXPECT_NE(error.find((folder / "prefs.json").string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        // The huge case holds over 1,048,576 bytes, so an error that quoted the contents would
        // fail here.
        EXPECT_LT(error.size(), 500u) << error;
        EXPECT_EQ(engine::Prefs::GetInt("Sfx"), c.sfx);
        // Stays false when nothing was moved aside, which the empty case needs: its bytes would
        // equal those of any empty file.
        bool kept = false;
        for (const auto& e : fs::directory_iterator(folder)) {
            // Searching back from position 0 can match only at the start, which makes this a
            // prefix test that leaves the ending free.
            if (e.path().filename().string().rfind("prefs.json.broken-", 0) != 0) continue;
            std::ifstream in(e.path(), std::ios::binary);
            kept = std::string(std::istreambuf_iterator<char>(in), {}) == c.bytes;
        }
        EXPECT_TRUE(kept) << "the original file is kept aside as it was";
    }
    engine::Log::Reset();
    fs::remove_all(root);
}

}  // namespace
