/*
 * Checks how a text key becomes words: the stored or system language is picked, its table is read
 * from disk, and a key or table that fails falls back to English with an error in the log. The
 * fixture points the asset root at a temporary folder of tiny tables, so the faults are known in
 * advance. Language, log and asset root are static state, which is why set-up and tear-down must
 * move the root and reset the language in a fixed order. Two plain tests need no tables, since
 * they only parse a locale or fill a template.
 */
#include "game/frame/language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/asset_paths.h"
#include "engine/platform/prefs.h"
#include "engine/ui/text.h"
#include "game/frame/localized_text.h"
#include "tests/support/harness.h"

using engine::Log;
using game::Language;

namespace {

namespace fs = std::filesystem;

// Adds one per log entry holding the fragment, however often it occurs within that entry, so a
// result of 1 proves a message was logged once and not repeated.
int ErrorsWith(const std::string& fragment) {
    int n = 0;
    for (const auto& e : Log::Errors()) n += e.find(fragment) != std::string::npos;
    return n;
}

// Tables of a few words each: Spanish lacks "b", French holds no object, German has no file.
class LanguageTest : public testing::Test {
protected:
    void SetUp() override {
        h_ = std::make_unique<support::Harness>();
        // The real root must be read before SetRoot replaces it below, or TearDown would have
        // nothing to put back.
        gameRoot_ = engine::AssetPaths::root();
        root_ = fs::path(std::getenv("TEST_TMPDIR") ? std::getenv("TEST_TMPDIR") : "/tmp") / "language_test";
        fs::create_directories(root_ / "texts");
        Write("en", R"({"a": "Apple", "b": "Bread", "greet": "Hi {name}, {name}!"})");
        Write("es", R"({"a": "Manzana"})");
        Write("fr", R"(["Pomme"])");
        Write("pt", R"({"a": "Maçã", "b": 3})");
        engine::AssetPaths::SetRoot(root_.string());
        Language::Reset();
    }
    void TearDown() override {
        // The root goes back before the language is reset, and the folder is deleted last, once
        // nothing points at it.
        engine::AssetPaths::SetRoot(gameRoot_);
        Language::Reset();
        h_.reset();
        fs::remove_all(root_);
    }
    void Write(const std::string& code, const std::string& json) {
        std::ofstream(root_ / "texts" / (code + ".json")) << json;
    }

    std::unique_ptr<support::Harness> h_;
    std::string gameRoot_;
    fs::path root_;
};

TEST(LanguageLocale, FromLocaleReadsTheLanguagePart) {
    const struct {
        const char* locale;
        const char* code;
    } cases[] = {
        {"es_ES.UTF-8", "es"}, {"fr-CA", "fr"}, {"pt_BR", "pt"}, {"de", "de"}, {"IT_it", "it"},
        {"en_GB.UTF-8", "en"}, {"ja_JP.UTF-8", "en"}, {"", "en"}, {"C", "en"}, {"POSIX", "en"},
        {"esp", "en"}, {"fr@euro", "fr"},
    };
    // Only a whole two-letter part counts, in either case: "IT_it" gives "it", while "esp" is not
    // cut down to "es" and falls to English.
    for (const auto& c : cases) EXPECT_EQ(Language::FromLocale(c.locale), c.code) << c.locale;
}

TEST_F(LanguageTest, ALanguageLackingAKeyShowsEnglishAndSaysSoOnce) {
    Log::ExpectError("no text \"b\" in the language \"es\"");
    Language::Set("es");
    EXPECT_EQ(Language::Text("a"), "Manzana");
    EXPECT_EQ(Language::Text("b"), "Bread");
    EXPECT_EQ(Language::Text("b"), "Bread");
    EXPECT_EQ(ErrorsWith("no text \"b\" in the language \"es\""), 1);
}

TEST_F(LanguageTest, AKeyEnglishLacksShowsItselfAndSaysSoOnce) {
    Log::ExpectError("no text \"missing\" in English");
    Language::Set("es");
    EXPECT_EQ(Language::Text("missing"), "missing");
    EXPECT_EQ(Language::Text("missing"), "missing");
    EXPECT_EQ(ErrorsWith("no text \"missing\" in English"), 1);
}

TEST_F(LanguageTest, ABrokenOrMissingTableIsNamedAndEnglishStands) {
    const struct {
        const char* code;
        const char* error;
    } cases[] = {
        {"fr", "fr.json: holds"},
        {"de", "texts/de.json: no text table"},
        {"pt", "\"b\" holds 3, not a text"},
    };
    for (const auto& c : cases) {
        // Clears the errors of the case before, so that the count of 1 below belongs to this table
        // alone. In the "pt" table "a" is well formed, yet "Apple" is expected: one value that is
        // no text discards the whole table.
        Log::Reset();
        Log::ExpectError(c.error);
        Log::ExpectError("English shown");
        Language::Set(c.code);
        EXPECT_EQ(Language::Text("a"), "Apple") << c.code;
        EXPECT_EQ(ErrorsWith(c.error), 1) << c.code;
    }
}

TEST_F(LanguageTest, TheChoiceIsStoredAndWinsOverTheSystem) {
    Language::Start("fr_FR.UTF-8");
    EXPECT_EQ(Language::Code(), "fr");
    EXPECT_FALSE(engine::Prefs::HasKey("Language")) << "following the system is no choice of the player's";

    Language::Set("it");
    EXPECT_EQ(engine::Prefs::GetString("Language"), "it");
    // Reset drops the language in use but not the stored choice, so Start finds "it" again and
    // ignores the German locale.
    Language::Reset();
    Language::Start("de_DE");
    EXPECT_EQ(Language::Code(), "it");

    Log::ExpectError("no language \"xx\"");
    Language::Set("xx");
    EXPECT_EQ(Language::Code(), "it");
    EXPECT_EQ(engine::Prefs::GetString("Language"), "it");
}

TEST_F(LanguageTest, SwitchingRewritesEveryTextOnScreen) {
    int changed = 0;
    // Owned by an object of this test's world, so it is unheard once the test is over.
    Language::Changed().AddListener(engine::GameObject::Create("Listener"), [&] { ++changed; });
    auto make = [](const std::string& name, const std::string& key) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::Text>();
        go->AddComponent<game::LocalizedText>()->key = key;
        return go;
    };
    auto* apple = make("Apple", "a");
    auto* gone = make("Gone", "a");
    h_->Frame();
    EXPECT_EQ(apple->GetComponent<engine::Text>()->text, "Apple");
    // A destroyed text must have left the set that Set rewrites; otherwise the switch below would
    // reach a dead object.
    engine::Destroy(gone);
    h_->Frame();

    Language::Set("es");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(apple->GetComponent<engine::Text>()->text, "Manzana");
}

TEST(LanguageFill, EveryMarkIsReplaced) {
    EXPECT_EQ(Language::Fill("Hi {name}, {name}! {x}", {{"name", "Ana"}}), "Hi Ana, Ana! {x}");
}

}  // namespace
