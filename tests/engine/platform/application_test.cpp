/*
 * Runs Application against a small shell script that takes the place of the system's opener, and
 * reads back from the script's log what arrived. An address passes the checks first and only then
 * starts a process, so the fixture waits for that process before it reads the log. The later tests
 * cover what World::Reset puts back, the order in which the pictures folder is looked up, and the
 * data folder. Application, Log, Config and AssetPaths hold static state, so the fixture,
 * ScopedEnv and explicit calls restore it between tests.
 */
#include "engine/platform/application.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/asset_paths.h"
#include "engine/platform/config.h"
#include "engine/platform/prefs.h"
#include "engine/platform/web.h"
#include "temp_dir.h"

namespace {

using engine::Application;
using engine::Log;
using engine::World;
using platform_test::ReadFile;
using platform_test::TempDir;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Takes null as "unset the variable", which is not the same as setting it to empty text.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because the text getenv points at may not
        // survive the next setenv or unsetenv.
        if (const char* old = getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // With no stored value the variable did not exist before, so it is removed and not left empty.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Gives each test its own script and log, and a cleared opener record to start from. Calls turns
// the log back into argument lists, so a test can compare them with the addresses it passed to
// Open.
class OpenUrlTest : public testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // In a dry run the script would never start and its log would stay empty.
        Application::SetDryRun(false);
        // The opener writes every argument it got, one per line, so a test sees exactly what
        // arrived and whether anything else ran.
        log_ = dir_ / "opener.log";
        // The braces put the whole output of one start under a single append, so a later start
        // adds its block after the earlier ones. A start with one argument writes "argc=1" and
        // then one "arg=" line, and Calls begins a new list at each "argc=" line.
        opener_ = dir_.Write(
            "record-opener",
            "#!/bin/sh\n{ printf 'argc=%s\\n' \"$#\"; for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; "
            "done; } >> '" +
                log_ + "'\n",
            true);
        Application::SetOpener(opener_);
    }
    void TearDown() override { World::Reset(); }

    // Opens and waits for the opener, so that calls land in the log in the order they were made.
    static bool Open(const std::string& url) {
        // The result is kept until the wait is over, so the caller still learns whether the
        // address was accepted.
        const bool opened = Application::OpenURL(url);
        EXPECT_TRUE(Application::WaitForOpeners(10)) << "the opener did not exit";
        return opened;
    }

    // Every argument list the opener was started with.
    std::vector<std::vector<std::string>> Calls() {
        // The log is complete only when the started scripts have exited, and some tests call
        // OpenURL directly without the wait in Open.
        EXPECT_TRUE(Application::WaitForOpeners(10)) << "the opener did not exit";
        std::vector<std::vector<std::string>> calls;
        // If no script ever ran there is nothing to split, and the result is an empty list of
        // calls.
        std::istringstream in(ReadFile(log_));
        std::string line;
        while (std::getline(in, line)) {
            // rfind with position 0 looks only at the start of the line, so it works as a prefix
            // test. An "arg=" line before the first "argc=" is skipped, because back() on an empty
            // vector is undefined.
            if (line.rfind("argc=", 0) == 0)
                calls.emplace_back();
            else if (line.rfind("arg=", 0) == 0 && !calls.empty())
                calls.back().push_back(line.substr(4));
        }
        return calls;
    }

    TempDir dir_;
    std::string log_, opener_;
};

TEST_F(OpenUrlTest, WebAddressesReachTheOpenerAsOneArgumentEach) {
    // The ampersand must not split the address, the fragment must not be cut off, and the
    // upper-case scheme must be accepted and passed on as written.
    const std::vector<std::string> urls = {"https://example.com/store?id=platterly&from=menu",
                                           "http://example.com/", "HTTPS://Example.com/Path#frag"};
    for (const auto& url : urls) EXPECT_TRUE(Open(url)) << url;
    EXPECT_EQ(Application::openedUrls(), urls);
    const auto calls = Calls();
    // The sizes must agree before the loop, which indexes calls by the position in urls.
    ASSERT_EQ(calls.size(), urls.size());
    // Comparing with a list of one element checks the number of arguments as well as the text.
    for (size_t i = 0; i < urls.size(); ++i) EXPECT_EQ(calls[i], std::vector<std::string>{urls[i]});
}

TEST_F(OpenUrlTest, ShellCharactersArriveVerbatimAndRunNothing) {
    // This file appears only if a shell runs one of the embedded touch commands.
    const std::string marker = dir_ / "ran";
    // ${IFS} would expand to white space in a shell. A real space would not do here, since OpenURL
    // refuses it before the opener is started.
    const std::vector<std::string> urls = {
        "https://example.com/a;touch${IFS}" + marker,
        "https://example.com/$(touch${IFS}" + marker + ")",
        "https://example.com/`touch${IFS}" + marker + "`",
        "https://example.com/?a=1&touch${IFS}" + marker + "|x>" + marker + "'\"",
    };
    for (const auto& url : urls) EXPECT_TRUE(Open(url)) << url;
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), urls.size());
    for (size_t i = 0; i < urls.size(); ++i) EXPECT_EQ(calls[i], std::vector<std::string>{urls[i]});
    EXPECT_FALSE(std::filesystem::exists(marker)) << "a shell ran part of an address";
}

TEST_F(OpenUrlTest, RefusedAddressesStartNothing) {
    // The file does exist, so its refusal below comes from the missing AllowFile call and not from
    // a missing file.
    const std::string written = dir_.Write("snap.png", "x");  // never allowed
    // The second field is a part of the expected error text. The row with a zero byte gives its
    // length, as the literal would otherwise end there: 21 is the twenty characters up to the
    // slash plus the zero byte.
    struct Case {
        std::string url, why;
    } cases[] = {
        {"", "empty"},
        {"javascript:alert(1)", "scheme \"javascript:\""},
        {"data:text/html,<b>x</b>", "scheme \"data:\""},
        {"mailto:someone@example.com", "scheme \"mailto:\""},
        {"ftp://example.com/file", "scheme \"ftp:\""},
        {"-https://example.com/", "no scheme"},
        {"/tmp/picture.png", "no scheme"},
        {"https://example.com/a b", "space"},
        {"https://example.com/\nrm", "control character"},
        {"https://example.com/\x7f", "control character"},
        {std::string("https://example.com/\0x", 21), "control character"},
        {"http:example.com", "needs //"},
        {"https:///path", "needs a host"},
        {"file:///etc/passwd", "did not write"},
        {Application::FileUrl(written), "did not write"},
        {"file://otherhost" + written, "absolute path on this machine"},
        {"file:relative/x.png", "needs //"},
        {"file://" + written + "%zz", "badly escaped"},
        {"file://" + written + "%0a", "badly escaped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Expectations of the previous row are dropped, so an error cannot pass by matching
        // another row's text.
        Log::ClearExpectations();
        Log::ExpectError(c.why);
        // The count runs on over the rows, so each row compares with the value just before its own
        // call.
        const int errors = Log::ErrorCount();
        EXPECT_FALSE(Application::OpenURL(c.url));
        EXPECT_EQ(Log::ErrorCount(), errors + 1);
        // The error counts as expected only if it holds the row's text, so zero here proves the
        // reason was the right one.
        EXPECT_EQ(Log::UnexpectedErrorCount(), 0) << "the error does not say " << c.why;
    }
    EXPECT_TRUE(Application::openedUrls().empty());
    EXPECT_TRUE(Calls().empty());
    // The log shows a control character escaped, not as it is.
    EXPECT_NE(Log::Errors().back().find("%0a"), std::string::npos);
    // The last row's "%0a" is ordinary text in its address. The row with a real line break comes
    // earlier, so all errors are searched for its escaped form, a backslash followed by x0a.
    bool escaped = false;
    for (const auto& e : Log::Errors()) escaped |= e.find("\\x0a") != std::string::npos;
    EXPECT_TRUE(escaped);
}

// An address from the settings that cannot be used names where to mend it.
TEST_F(OpenUrlTest, ARefusedAddressFromTheSettingsNamesTheFileAndTheSetting) {
    const std::string oldRoot = engine::AssetPaths::root();
    TempDir assets;
    assets.Write("config.json",
                 R"({"socialPage": "htps//example.com/social", "moreGames": ["ftp://example.com/"]})");
    engine::AssetPaths::SetRoot(assets.path());
    const std::string file = assets / "config.json";
    // The rows use a single setting, a list entry and the web probe. The refusal names the setting
    // in each of them, and for a list also the index, as in moreGames[0].
    const struct {
        std::function<bool()> use;
        std::string error;
    } cases[] = {
        {[] { return Application::OpenURL(engine::Config::Get("socialPage")); },
         file + ": setting \"socialPage\": Application.OpenURL: refused \"htps//example.com/social\": the "
                "address has no scheme"},
        {[] { return Application::OpenURL(engine::Config::GetList("moreGames")[0]); },
         file + ": setting \"moreGames[0]\": Application.OpenURL: refused \"ftp://example.com/\": the scheme "
                "\"ftp:\" is not opened"},
        {[] { return engine::Web::Probe(engine::Config::Get("socialPage"), 1); },
         file + ": setting \"socialPage\": web: probe refused \"htps//example.com/social\": only http and "
                "https addresses are asked"},
    };
    for (const auto& c : cases) {
        // Starting each row with an empty log lets the whole error list be compared with one
        // message, which checks the wording and the count together.
        Log::Reset();
        Log::ExpectError("refused");
        EXPECT_FALSE(c.use());
        EXPECT_EQ(Log::Errors(), std::vector<std::string>{c.error});
    }
    Log::Reset();
    engine::AssetPaths::SetRoot(oldRoot);
}

TEST_F(OpenUrlTest, FilesTheGameWroteOpenAsFileAddresses) {
    const std::string snap = dir_.Write("Snapshots/Platterly 0102.png", "jpeg");
    const std::string url = Application::FileUrl(snap);
    // Three slashes are the two after the scheme, an empty host, and the first slash of the
    // absolute path.
    EXPECT_EQ(url.rfind("file:///", 0), 0u);
    EXPECT_EQ(url.find(' '), std::string::npos) << url;

    // The same address is refused before AllowFile and opened after it, so the permission alone
    // makes the difference.
    Log::ExpectError("did not write");
    EXPECT_FALSE(Application::OpenURL(url));
    Application::AllowFile(snap);
    EXPECT_TRUE(Open(url));
    // The same file by a longer way round, and on localhost.
    EXPECT_TRUE(Open("file://" + dir_.path() + "/Snapshots/./../Snapshots/Platterly%200102.png"));
    EXPECT_TRUE(Open("file://localhost" + url.substr(7)));
    // A path that climbs out of the allowed file does not ride on it.
    Log::ExpectError("did not write");
    EXPECT_FALSE(Application::OpenURL(url + "/../../../../etc/passwd"));

    // The plain address, the longer way round and the localhost form were opened; the refused
    // calls left no record.
    EXPECT_EQ(Application::openedUrls().size(), 3u);
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::vector<std::string>{url});

    // The file is still allowed but gone, which has an error of its own.
    std::filesystem::remove(snap);
    Log::ExpectError("no longer exists");
    EXPECT_FALSE(Application::OpenURL(url));

    // A reset forgets what the game wrote.
    dir_.Write("Snapshots/Platterly 0102.png", "jpeg");
    World::Reset();
    // The file is back and the opener is set again, so neither can be the cause of the refusal
    // that follows.
    Application::SetOpener(opener_);
    EXPECT_FALSE(Application::OpenURL(url));
}

TEST_F(OpenUrlTest, AnOpenerThatCannotStartFailsWithAWarning) {
    std::vector<std::string> warnings;
    // The sink holds a reference to the local vector, so it has to be removed before the test
    // returns.
    Log::SetSink([&](engine::LogLevel level, const std::string& m) {
        if (level == engine::LogLevel::Warning) warnings.push_back(m);
    });
    Application::SetOpener(dir_ / "no-such-opener");
    EXPECT_FALSE(Application::OpenURL("https://example.com/"));
    Log::SetSink({});
    // Only an address whose opener really started is recorded, so a failed start leaves the list
    // empty.
    EXPECT_TRUE(Application::openedUrls().empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no-such-opener"), std::string::npos) << warnings[0];
    EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(OpenUrlTest, DryRunRecordsAndStartsNothing) {
    Application::SetDryRun(true);
    // The address is recorded as if opened, but no process is started.
    EXPECT_TRUE(Application::OpenURL("https://example.com/privacy"));
    Log::ExpectError("javascript");
    EXPECT_FALSE(Application::OpenURL("javascript:x")) << "a dry run still checks";
    Application::SetDryRun(false);
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"https://example.com/privacy"});
    EXPECT_TRUE(Calls().empty());
}

TEST_F(OpenUrlTest, TheOpenerComesFromTheEnvironmentThenTheSettings) {
    // Empty text clears the fixture's choice, which would otherwise win. The lookup then goes to
    // the environment variable, then to the "opener" setting, and ends at xdg-open.
    Application::SetOpener("");
    TempDir assets;
    assets.Write("config.json", R"({"opener": ")" + opener_ + R"("})");
    const std::string oldRoot = engine::AssetPaths::root();
    engine::AssetPaths::SetRoot(assets.path());
    {
        // The variable is unset here in case the machine running the tests has it.
        ScopedEnv env("PLATTERLY_OPENER", nullptr);
        EXPECT_EQ(Application::opener(), opener_);
        EXPECT_TRUE(Application::OpenURL("https://example.com/from-settings"));
    }
    {
        ScopedEnv env("PLATTERLY_OPENER", "some-other-opener");
        EXPECT_EQ(Application::opener(), "some-other-opener");
    }
    assets.Write("config.json", "{}");
    // The settings were already read for this root, so the rewritten file counts only after a
    // reload.
    engine::Config::Reload();
    {
        ScopedEnv env("PLATTERLY_OPENER", nullptr);
        EXPECT_EQ(Application::opener(), "xdg-open");
    }
    engine::AssetPaths::SetRoot(oldRoot);
    // The one logged call shows that the opener named in the settings was really started, not just
    // reported.
    EXPECT_EQ(Calls().size(), 1u);
}

TEST(ApplicationTest, ResetRestoresWhatTheGameChanged) {
    World::Reset();
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_FALSE(Application::isMobile());
    // Keeps the OpenURL call below from starting a real opener while still leaving a record for
    // the reset to clear.
    Application::SetDryRun(true);
    Application::Quit();
    Application::SetTargetFrameRate(30);
    Application::SetMultiTouchEnabled(false);
    Application::OpenURL("https://example.com/");
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::targetFrameRate(), 30);
    // Zero must not be turned into a positive rate or the default; the check accepts zero or a
    // negative number.
    Application::SetTargetFrameRate(0);
    EXPECT_LE(Application::targetFrameRate(), 0);

    World::Reset();
    Application::SetDryRun(false);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_TRUE(Application::multiTouchEnabled());
    EXPECT_TRUE(Application::openedUrls().empty());
}

TEST(ApplicationTest, PicturesFolder) {
    World::Reset();
    TempDir home;
    // With HOME on an empty folder and the other two variables unset, the answer depends only on
    // what the test writes.
    ScopedEnv h("HOME", home.path().c_str());
    ScopedEnv cfg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv pics("PLATTERLY_PICTURES_DIR", nullptr);
    EXPECT_EQ(Application::picturesPath(), home / "Pictures");

    // Only the pictures entry counts, and its $HOME is replaced by the folder set above.
    home.Write(".config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
               "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(Application::picturesPath(), home / "Bilder");
    // There is no reset between the writes, so the path has to follow the file as it stands at
    // each call.
    home.Write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/photos\"\n");
    EXPECT_EQ(Application::picturesPath(), "/srv/photos");
    home.Write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"relative\"\n");
    EXPECT_EQ(Application::picturesPath(), home / "Pictures") << "a relative folder is not a folder we know";

    {
        // A path set by the game wins over the variable, and the variable wins over the user-dirs
        // file.
        ScopedEnv env("PLATTERLY_PICTURES_DIR", "/from/env");
        EXPECT_EQ(Application::picturesPath(), "/from/env");
        Application::SetPicturesPath("/from/test");
        EXPECT_EQ(Application::picturesPath(), "/from/test");
    }
    // The reset drops the set path and the variable went with its block. The file still holds the
    // relative entry, so the default folder is the answer.
    World::Reset();
    EXPECT_EQ(Application::picturesPath(), home / "Pictures");
}

TEST(ApplicationTest, PersistentDataIsWhereTheSettingsAre) {
    TempDir dir;
    engine::Prefs::Open(dir / "store");
    EXPECT_EQ(std::filesystem::path(Application::persistentDataPath()), std::filesystem::path(dir / "store"));
    engine::Prefs::Close();
    // With no store open the path falls back to the default settings folder.
    EXPECT_EQ(Application::persistentDataPath(), engine::Prefs::DefaultFolder());
}

}  // namespace
