// The grown-ups' gate before a link: it opens the link only on the right answer, a wrong one
// or the way back opens nothing, and the question can be neither read nor guessed by a child.
#include "game/frame/parental_gate.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/ui/text.h"
#include "game/frame/language.h"
#include "tests/support/asset_root.h"
#include "tests/support/harness.h"

namespace {

using engine::Application;
using game::ParentalGate;

constexpr const char* kLink = "https://example.com/gate-test";

// Gives each test a fresh frame with the gate closed. The options are a constructor argument
// because the harness is built with them, which lets a derived fixture run the same scene under
// other settings.
class ParentalGateTest : public testing::Test {
protected:
    explicit ParentalGateTest(engine::DriveOptions options = {}) : h_(options) {}
    void SetUp() override {
        // The dialogs lab carries the panels every scene with links has, and so the gate.
        ASSERT_TRUE(h_.LoadScene("Dialogs Lab"));
        h_.Frame();
    }
    void Tap(const std::string& object) {
        std::string why;
        ASSERT_TRUE(h_.driver().Tap(object, why)) << why;
    }
    // Splits the number into tens and units and taps them in that order, so 56 becomes 5 and then
    // 6. It suits numbers up to 99, which covers the gate's answers of 12 to 81.
    void TapDigits(int number) {
        Tap("Gate Digit " + std::to_string(number / 10));
        Tap("Gate Digit " + std::to_string(number % 10));
    }
    support::Harness h_;
};

TEST_F(ParentalGateTest, ALinkOpensOnlyAfterTheRightAnswer) {
    struct Case {
        const char* name;
        int answerOffset;  // 0: the right answer; otherwise a wrong one
        bool back;
        bool opens;
    };
    const Case cases[] = {
        {"right answer", 0, false, true},
        {"wrong answer", 1, false, false},
        {"way back", 0, true, false},
    };
    // Both uses of the gate run through the same three cases: an action to be called back and a
    // link to be opened.
    for (const bool action : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(action ? "an action, " : "a link, ") + c.name);
        // The list of opened addresses grows over the cases, which share one harness, so each case
        // compares with the length it found.
        const size_t before = Application::openedUrls().size();
        int ran = 0;
        if (action) {
            ParentalGate::Before("the language panel", [&ran] { ++ran; });
        } else {
            // True means that the address was accepted, not that it is open: the list is still
            // unchanged when it is checked below.
            EXPECT_TRUE(Application::OpenURL(kLink));
        }
        h_.Frame();
        ParentalGate* gate = ParentalGate::current();
        ASSERT_NE(gate, nullptr);
        EXPECT_TRUE(h_.Find("Parental Gate")->activeInHierarchy());
        EXPECT_EQ(Application::openedUrls().size(), before) << "opened before anyone answered";
        if (c.back) {
            Tap("Gate Back");
        } else {
            const int answer = gate->answer;
            Tap("Gate Digit " + std::to_string(answer / 10));
            // The entry shows the first digit and a gap for the second, for example "5 _" when the
            // answer is 56.
            EXPECT_EQ(h_.Find("Gate Entry")->GetComponent<engine::Text>()->text, std::to_string(answer / 10) + " _");
            EXPECT_NE(ParentalGate::current(), nullptr) << "one digit decides nothing";
            // The offset touches only the units, so the wrong try starts with the right digit: for
            // 56 it enters 5 and 7, and for 49 the remainder turns 10 into 0 and it enters 4 and
            // 0.
            Tap("Gate Digit " + std::to_string((answer + c.answerOffset) % 10));
        }
        // The gate stops being current as soon as it is decided, but its object may last until the
        // end of the frame, so its absence is checked only after another one.
        EXPECT_EQ(ParentalGate::current(), nullptr);
        h_.Frame();
        EXPECT_FALSE(h_.Exists("Parental Gate"));
        EXPECT_EQ(ran, action && c.opens ? 1 : 0);
        EXPECT_EQ(Application::openedUrls().size(), before + (!action && c.opens ? 1 : 0));
        if (!action && c.opens) {
            EXPECT_EQ(Application::openedUrls().back(), kLink);
        }
    }
}

// The gate holds one pending request, and a newer one replaces it whether it is a link or an
// action. Both orders are tried, so neither kind can survive the other.
TEST_F(ParentalGateTest, OneAnswerLetsThroughOnlyTheLatestAsk) {
    int ran = 0;
    ParentalGate::Before("the language panel", [&ran] { ++ran; });
    EXPECT_TRUE(Application::OpenURL(kLink));
    TapDigits(ParentalGate::current()->answer);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{kLink});

    EXPECT_TRUE(Application::OpenURL(kLink));
    ParentalGate::Before("the language panel", [&ran] { ++ran; });
    TapDigits(ParentalGate::current()->answer);
    EXPECT_EQ(ran, 1);
    // Still the one address from the first half: the link asked for just before the action was
    // dropped, not opened alongside it.
    EXPECT_EQ(Application::openedUrls().size(), 1u);
}

TEST_F(ParentalGateTest, TheQuestionIsInWordsAndItsAnswerNeedsTwoDigits) {
    Application::OpenURL(kLink);
    ParentalGate* gate = ParentalGate::current();
    ASSERT_NE(gate, nullptr);
    // Each Ask draws a new question, so many rounds are needed to trust the range. With 12 as the
    // lowest answer and 81 as the highest, two digits must always be entered and a single tap can
    // never be enough.
    for (int i = 0; i < 200; ++i) {
        gate->Ask();
        SCOPED_TRACE(gate->question->text);
        EXPECT_GE(gate->answer, 12);
        EXPECT_LE(gate->answer, 81);
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // can take for the bytes of a letter outside ASCII.
        for (char ch : gate->question->text) EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(ch)));
        EXPECT_NE(gate->question->text.find(" times "), std::string::npos);
    }
}

TEST_F(ParentalGateTest, AChangeOfLanguageAsksTheSameInTheNewOne) {
    Application::OpenURL(kLink);
    ParentalGate* gate = ParentalGate::current();
    ASSERT_NE(gate, nullptr);
    const int answer = gate->answer;
    game::Language::Set("de");
    EXPECT_EQ(gate->answer, answer);
    // A search from the end limited to position 0 succeeds only if the text starts with the words.
    // The answer was compared first, so the sum is the same and only its wording has changed.
    EXPECT_EQ(gate->question->text.rfind("Was ist ", 0), 0u) << gate->question->text;
    EXPECT_NE(gate->question->text.find(" mal "), std::string::npos) << gate->question->text;
    // The language is static state that Set also stores, so it is put back to English before the
    // test ends.
    game::Language::Set("en");
}

TEST_F(ParentalGateTest, ItCoversTheGameAndASceneLoadTakesItAwayWithNothingOpened) {
    Application::OpenURL(kLink);
    h_.Frame();
    // The panels' opener under the gate gets no tap.
    Tap("Home Button");
    EXPECT_FALSE(h_.Find("Main Menu Dialog")->activeInHierarchy());
    // Leaving the scene counts as no answer: the gate goes, and the link that was waiting is
    // dropped and not opened later.
    ASSERT_TRUE(h_.LoadScene("Probe End"));
    h_.Frame();
    EXPECT_EQ(ParentalGate::current(), nullptr);
    EXPECT_FALSE(h_.Exists("Parental Gate"));
    EXPECT_TRUE(Application::openedUrls().empty());
}

TEST_F(ParentalGateTest, TheGamesOwnFilesOpenWithoutIt) {
    const std::string file = h_.prefsDir() + "/snapshot.png";
    std::ofstream(file) << "png";
    // The file is announced first and then opened through its file address. The count of one with
    // no gate current shows that it went straight through.
    Application::AllowFile(file);
    EXPECT_TRUE(Application::OpenURL(Application::FileUrl(file)));
    EXPECT_EQ(ParentalGate::current(), nullptr);
    EXPECT_EQ(Application::openedUrls().size(), 1u);
}

TEST_F(ParentalGateTest, AnAddressThatIsRefusedAsksNoGrownUp) {
    // The refusal comes before the gate is raised, so an address that could never be opened does
    // not trouble anyone with a question.
    engine::Log::ExpectError("refused");
    EXPECT_FALSE(Application::OpenURL("javascript:alert(1)"));
    EXPECT_EQ(ParentalGate::current(), nullptr);
}

// Made before the harness that runs on it.
struct GateOffRoot {
    support::AssetRoot root{std::vector<std::pair<std::string, std::string>>{{"parentalGate", "false"}}};
};

// Base classes are built in the order they are listed, so the root exists when its options are
// handed to the harness, and it is destroyed after the harness. Swapping the two bases would read
// options from an object not yet built.
class ParentalGateOffTest : private GateOffRoot, public ParentalGateTest {
protected:
    ParentalGateOffTest() : ParentalGateTest(root.options()) {}
};

TEST_F(ParentalGateOffTest, TurnedOffInTheSettingsALinkOpensAtOnce) {
    EXPECT_TRUE(Application::OpenURL(kLink));
    EXPECT_EQ(ParentalGate::current(), nullptr);
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{kLink});
    int ran = 0;
    // With the gate off the action runs inside the call itself, which is why the count is checked
    // without a frame in between.
    ParentalGate::Before("the language panel", [&ran] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ParentalGate::current(), nullptr);
}

}  // namespace
