/*
 * Checks which locale the game prefers and which names it accepts. A locale set for the run comes
 * first, then the system source, then the environment, where LC_ALL outranks LC_MESSAGES and
 * LC_MESSAGES outranks LANG. The fixture clears those variables, the override and the source
 * around each test, so the machine's own language cannot affect a result.
 */
#include "engine/platform/locale.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "engine/drive/driver.h"
#include "temp_dir.h"

namespace {

using engine::Locale;

// The three variables, put back as they were after each test.
class LocaleTest : public testing::Test {
protected:
    // Listed from strongest to weakest; saved_ and the values in the table test use the same
    // indexes.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            if (const char* v = getenv(kNames[i])) saved_[i] = v;
            unsetenv(kNames[i]);
        }
        Locale::SetOverride("");
        Locale::SetSystemSource(nullptr);
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) saved_[i] ? setenv(kNames[i], saved_[i]->c_str(), 1) : unsetenv(kNames[i]);
        Locale::SetOverride("");
        // A test's source may refer to its local variables, so it must not stay installed after
        // the test.
        Locale::SetSystemSource(nullptr);
    }

    // An empty optional means the variable was not set, so TearDown unsets it rather than leaving
    // it empty.
    std::optional<std::string> saved_[3];
};

TEST_F(LocaleTest, TheEnvironmentIsReadAsTheCLibraryReadsIt) {
    const struct {
        const char* name;
        const char* all;
        const char* messages;
        const char* lang;
        std::string expected;
    } cases[] = {
        {"nothing set", nullptr, nullptr, nullptr, ""},
        {"LANG alone", nullptr, nullptr, "fr_CA.UTF-8", "fr_CA.UTF-8"},
        {"LC_MESSAGES over LANG", nullptr, "de_DE", "fr_CA.UTF-8", "de_DE"},
        {"LC_ALL over both", "it_IT.UTF-8", "de_DE", "fr_CA.UTF-8", "it_IT.UTF-8"},
        {"an empty one is skipped", "", "", "es_ES", "es_ES"},
        // "C" is a choice of no language: it must not let a weaker variable through.
        {"C over LANG", "C", nullptr, "es_ES", ""},
        {"C.UTF-8", nullptr, nullptr, "C.UTF-8", ""},
        {"POSIX", nullptr, "POSIX", "pt_BR", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* values[] = {c.all, c.messages, c.lang};
        // Every case sets or unsets all three variables, so nothing carries over from the case
        // before.
        for (int i = 0; i < 3; ++i) values[i] ? setenv(kNames[i], values[i], 1) : unsetenv(kNames[i]);
        EXPECT_EQ(Locale::FromEnvironment(), c.expected);
        // With no override and no system source, the preferred locale is exactly what the
        // environment gives.
        EXPECT_EQ(Locale::Preferred(), c.expected);
    }
}

TEST_F(LocaleTest, TheRunsLocaleWinsOverTheSystemWhichWinsOverTheEnvironment) {
    setenv("LANG", "de_DE.UTF-8", 1);
    std::string system;
    // The source captures the variable by reference and is asked on each call, so assigning to it
    // later changes the answer without installing a new source.
    Locale::SetSystemSource([&] { return system; });
    EXPECT_EQ(Locale::Preferred(), "de_DE.UTF-8") << "a system that knows none leaves it to the environment";
    system = "fr_FR";
    EXPECT_EQ(Locale::Preferred(), "fr_FR");
    Locale::SetOverride("es");
    EXPECT_EQ(Locale::Preferred(), "es");
    Locale::SetOverride("");
    EXPECT_EQ(Locale::Preferred(), "fr_FR");
}

TEST_F(LocaleTest, AHeadlessGameIsEnglishWhateverTheMachineSpeaks) {
    setenv("LANG", "it_IT.UTF-8", 1);
    platform_test::TempDir prefs;
    engine::DriveOptions options;
    options.prefsDir = prefs.path();
    {
        // The block ends this driver before the next one is created with a different locale.
        engine::Driver driver(options);
        EXPECT_EQ(Locale::Preferred(), "en");
    }
    options.locale = "pt_BR";
    engine::Driver driver(options);
    EXPECT_EQ(Locale::Preferred(), "pt_BR");
}

TEST_F(LocaleTest, OnlyLocaleNamesAreWellFormed) {
    for (const char* good : {"es", "pt_BR", "fr-CA", "de_DE.UTF-8", "sr_RS@latin"}) EXPECT_TRUE(Locale::IsWellFormed(good)) << good;
    // Covers an empty name, characters that do not belong in a locale name, and 65 letters, which
    // is too long.
    for (const std::string& bad : {std::string(), std::string("es;rm"), std::string("../x"), std::string("a b"),
                                  std::string(65, 'e')})
        EXPECT_FALSE(Locale::IsWellFormed(bad)) << bad;
}

}  // namespace
