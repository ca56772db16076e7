// The grown-ups' choice of language from the settings menu of every playing scene: behind the
// gate, stored, and followed at once by every text in the scene and by the next cheer.
#include "game/frame/language_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frame/constants.h"
#include "game/frame/language.h"
#include "game/frame/localized_text.h"
#include "game/frame/parental_gate.h"
#include "game/frame/settings_button.h"
#include "game/frame/sfx.h"
#include "tests/game/frame/gate_answer.h"
#include "tests/support/harness.h"

namespace {

using engine::GameObject;
using game::Language;
using game::LanguagePanel;

class LanguagePanelTest : public testing::Test {
protected:
    void SetUp() override {
        game::Constants::Reset();
        // The table: its tags are texts on the screen, and it carries the frame.
        ASSERT_TRUE(h.LoadScene("Selection Scene"));
        h.Advance(0.6);  // past the fade
        panel = h.Find("Language Panel")->GetComponent<LanguagePanel>();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override { game::Constants::Reset(); }

    void Tap(const std::string& object) {
        std::string why;
        EXPECT_TRUE(h.driver().Tap(object, why)) << why;
    }
    void OpenGlobe() {
        if (!h.Find("Settings Button")->GetComponent<game::SettingsButton>()->menuOpen()) {
            Tap("Settings Button");
            h.Advance(0.45);
        }
        Tap("Language Button");
        h.Frame();
    }
    std::string Label(const std::string& code) {
        return h.Find("Language " + code)->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>()->text;
    }
    bool InUse(const std::string& code) {
        return h.Find("Language " + code)->GetComponent<engine::Image>()->sprite == panel->inUseSprite;
    }
    // Every keyed text on the screen, with what it reads now.
    std::vector<std::pair<game::LocalizedText*, std::string>> KeyedTexts() {
        std::vector<std::pair<game::LocalizedText*, std::string>> out;
        for (auto* keyed : h.Find("Canvas")->GetComponentsInChildren<game::LocalizedText>())
            out.emplace_back(keyed, keyed->gameObject()->GetComponent<engine::Text>()->text);
        return out;
    }

    support::Harness h;
    LanguagePanel* panel = nullptr;
};

TEST_F(LanguagePanelTest, TheGlobeAsksAGrownUpFirst) {
    OpenGlobe();
    ASSERT_NE(game::ParentalGate::current(), nullptr);
    EXPECT_FALSE(panel->showing());
    // A wrong answer, as a child's tapping gives, leaves the panel shut.
    game::ParentalGate* gate = game::ParentalGate::current();
    gate->DigitClicked((gate->answer / 10 + 1) % 10);
    gate->DigitClicked(0);
    h.Frame();
    EXPECT_FALSE(panel->showing());

    Tap("Language Button");
    ASSERT_TRUE(game::AnswerGate());
    h.Frame();
    EXPECT_TRUE(panel->showing());
    EXPECT_EQ(engine::Prefs::GetString("Language", ""), "") << "looking is no choice";
}

TEST_F(LanguagePanelTest, ItListsTheLanguagesByTheirOwnNamesTheOneInUseMarked) {
    OpenGlobe();
    ASSERT_TRUE(game::AnswerGate());
    h.Frame();
    const std::vector<std::pair<std::string, std::string>> names = {
        {"en", "English"}, {"es", "Español"}, {"fr", "Français"}, {"de", "Deutsch"}, {"pt", "Português"}, {"it", "Italiano"}};
    for (const auto& [code, name] : names) {
        EXPECT_EQ(Label(code), name);
        EXPECT_EQ(InUse(code), code == "en") << code;
        std::string why;
        float x = 0, y = 0;
        EXPECT_TRUE(h.driver().ReachablePointOf("Language " + code, x, y, why)) << why;
    }
    Tap("Close Button");
    EXPECT_FALSE(panel->showing());
    EXPECT_EQ(Language::Code(), "en");
}

TEST_F(LanguagePanelTest, ATapChangesEveryTextAndTheNextCheerAndIsStored) {
    const auto before = KeyedTexts();
    ASSERT_GE(before.size(), 4u) << "the table shows its dish tags";
    OpenGlobe();
    ASSERT_TRUE(game::AnswerGate());
    h.Frame();
    Tap("Language fr");
    EXPECT_FALSE(panel->showing());
    EXPECT_EQ(Language::Code(), "fr");
    EXPECT_EQ(engine::Prefs::GetString("Language", ""), "fr");

    // At once, in the same frame, before any scene load.
    bool someChanged = false;
    for (const auto& [keyed, was] : before) {
        const std::string now = keyed->gameObject()->GetComponent<engine::Text>()->text;
        EXPECT_EQ(now, Language::Text(keyed->key)) << keyed->key;
        someChanged = someChanged || now != was;
    }
    EXPECT_TRUE(someChanged);
    // A text not shown yet comes in the new language when it is.
    Tap("Home Button");
    h.Frame();
    EXPECT_EQ(h.Find("Main Menu Dialog")->transform()->Find("Panel/Question")->gameObject()->GetComponent<engine::Text>()->text,
              Language::Text("dialog.home"));
    Tap("No Button");

    h.SoundsPlayed();
    h.Find("Sfx")->GetComponent<game::Sfx>()->PlayVoiceOver();
    const auto sounds = h.SoundsPlayed();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NE(sounds[0].find("Voice overs/fr/"), std::string::npos) << sounds[0];

    // Reopened, the mark has moved.
    OpenGlobe();
    ASSERT_TRUE(game::AnswerGate());
    h.Frame();
    EXPECT_TRUE(InUse("fr"));
    EXPECT_FALSE(InUse("en"));
}

TEST_F(LanguagePanelTest, AChoiceThatIsNoLanguageIsNamedAndChangesNothing) {
    engine::Log::ExpectError("Choose(6): there are 6 languages");
    panel->Show();
    panel->Choose(6);
    EXPECT_EQ(Language::Code(), "en");
    EXPECT_TRUE(panel->showing());
}

}  // namespace
