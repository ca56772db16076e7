/*
 * Tests play scripts from text to verdict: parsing and its error messages, including one script in
 * another, running against a game in a harness, and asking a single condition. Parse or Load turns
 * text into numbered lines or fails with a reason; Run then takes those lines through the
 * harness's driver, writes what it saw and returns an exit code. The closing tests put the
 * driver's notice and sound checks to work directly. Flags, the log, the sound log and the notice
 * are reached through static calls and not through the harness, so tests set up what they need
 * before they look.
 */
#include "engine/drive/play_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/sound_log.h"
#include "engine/core/log.h"
#include "engine/core/game_flags.h"
#include "engine/platform/notice.h"
#include "tests/support/harness.h"

namespace {

using engine::PlayScript;

// The reason is a piece of the message to look for, not the whole of it.
struct BadLine {
    const char* line;
    const char* reason;
};

TEST(PlayScriptParse, NamesTheLineAndWhatIsWrong) {
    const BadLine cases[] = {
        {"jump Lid", "unknown command \"jump\""},
        {"wait soon", "\"wait\" needs a number of seconds from 0 to 86400, got soon"},
        {"wait -1", "\"wait\" needs a number of seconds"},
        {"tap \"Water Jug", "a quote is not closed"},
        {"expect", "a condition is missing"},
        {"expect bright Lid", "unknown condition \"bright\""},
        {"expect prefs Sfx", "\"prefs\" takes 2 words, got 1"},
        {"expect at Lid 1 x", "\"at\" needs numbers"},
        {"until active Lid within ever", "\"within\" needs a number of seconds"},
        {"drag Jug onto Pan", "drag OBJECT to OBJECT [in SECONDS]"},
        {"press 10", "\"press\" reads: press OBJECT, or press X Y"},
        {"move Lid with", "\"move\" needs two numbers, got Lid with"},
        {"move Lid onto Pan", "\"move\" reads: move OBJECT [with OBJECT], or move X Y"},
        {"start now", "\"start\" takes 0 words, got 1"},
        // Numbers a run could never finish with, or would pass over in no time.
        {"wait 1e18", "\"wait\" needs a number of seconds from 0 to 86400, got 1e18"},
        {"wait inf", "\"wait\" needs a number of seconds from 0 to 86400, got inf"},
        {"wait nan", "\"wait\" needs a number of seconds from 0 to 86400, got nan"},
        {"wait 86400.5", "got 86400.5"},
        {"until active Lid within nan", "\"within\" needs a number of seconds from 0 to 86400, got nan"},
        {"until active Lid within inf", "got inf"},
        {"until active Lid within 1e300", "got 1e300"},
        {"until active Lid within -1", "got -1"},
        {"drag Jug to Pan in inf", "\"drag ... in\" needs a number of seconds from 0 to 86400, got inf"},
        {"drag Jug to Pan in 1e18", "got 1e18"},
        {"press nan 10", "\"press\" needs two numbers, got nan 10"},
        {"move 10 -inf", "\"move\" needs two numbers"},
        {"expect at Lid inf 0", "\"at\" needs numbers"},
        {"expect at Lid", "\"at\" takes 3 or 4 words, got 1"},
        {"expect turned Lid", "\"turned\" takes 2 or 3 words, got 1"},
        {"expect turned Lid left", "\"turned\" needs numbers, got left"},
        {"expect scaled Lid 1 0.1 2", "\"scaled\" takes 2 or 3 words, got 4"},
        {"expect scaled Lid nan", "\"scaled\" needs numbers"},
    };
    for (const auto& c : cases) {
        PlayScript script;
        std::string why;
        EXPECT_FALSE(script.Parse("t.play", std::string("log ok\n") + c.line + "\n", why)) << c.line;
        EXPECT_NE(why.find("t.play:2: "), std::string::npos) << why;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.line << " -> " << why;
    }
}

TEST(PlayScriptParse, TheLongestStretchIsADay) {
    PlayScript script;
    std::string why;
    // Both ends of the range are allowed: 0 seconds, and 86400, which is 24 * 60 * 60. The table
    // above has 86400.5 and -1 refused, just outside it. The same limits hold for wait, within and
    // the duration of a drag.
    EXPECT_TRUE(
        script.Parse("t.play", "wait 0\nwait 86400\nuntil active Lid within 86400\ndrag A to B in 0\n", why))
        << why;
}

TEST(PlayScriptLoad, AFolderOrAMissingFileIsNoScript) {
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {testing::TempDir(), "is a folder, not a play script"},
        {testing::TempDir() + "/no such play.play", "cannot be read"},
    };
    for (const auto& c : cases) {
        PlayScript script;
        std::string why;
        EXPECT_FALSE(script.Load(c.path, why)) << c.path;
        // The file could not be read at all, so the message gives the path and the reason with no
        // line number between them.
        EXPECT_NE(why.find(c.path + ": " + c.reason), std::string::npos) << why;
    }
}

TEST(PlayScriptParse, QuotesCommentsAndBlankLines) {
    PlayScript script;
    std::string why;
    ASSERT_TRUE(
        script.Parse("t.play", "# intro\n\n  tap \"Water Jug\"  # the jug\nexpect not active Lid\n", why))
        << why;
    // Comments and blank lines leave no entry, but they still count: the tap is the first entry
    // and keeps its number 3 from the text.
    ASSERT_EQ(script.lines().size(), 2u);
    EXPECT_EQ(script.lines()[0].number, 3);
    // Quotes group words and are then dropped, so the name is one word with its space; the comment
    // after it is gone.
    EXPECT_EQ(script.lines()[0].words, (std::vector<std::string>{"tap", "Water Jug"}));
    EXPECT_EQ(script.lines()[1].words.size(), 4u);
}

// Plays share their stretches by including one another; a line read from an included script
// is named by that script's file and line.
TEST(PlayScriptLoad, AnIncludedScriptRunsInPlaceAndNamesItsOwnLines) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / "includes";
    // Makes both levels, since opening a stream does not create the folders it writes into.
    fs::create_directories(dir / "parts");
    // The temporary stream closes before the lambda returns, so a script is complete by the time
    // anything loads it.
    auto write = [&](const fs::path& path, const std::string& text) { std::ofstream(path) << text; };
    // An include path starts from the folder of the script that holds it: ../lid.play, read from
    // parts, is the lid.play beside main.play.
    write(dir / "parts/stove.play", "# the stove\ntap \"Power Button\"\ninclude ../lid.play\n");
    write(dir / "lid.play", "expect active Lid\n");
    write(dir / "main.play", "start\ninclude parts/stove.play\nwait 1\n");
    write(dir / "loop.play", "log here\ninclude loop.play\n");
    write(dir / "gap.play", "include parts/none.play\n");
    write(dir / "bad.play", "include parts/broken.play\n");
    write(dir / "parts/broken.play", "\nwait soon\n");

    PlayScript script;
    std::string why;
    ASSERT_TRUE(script.Load((dir / "main.play").string(), why)) << why;
    std::vector<std::string> seen;
    for (const auto& line : script.lines())
        seen.push_back(fs::path(line.file).filename().string() + ":" + std::to_string(line.number) + " " + line.text);
    EXPECT_EQ(seen, (std::vector<std::string>{"main.play:1 start", "stove.play:2 tap \"Power Button\"",
                                              "lid.play:1 expect active Lid", "main.play:3 wait 1"}));

    // Which line is blamed depends on where the mistake is. A loop or an unreadable file belongs
    // to the include line that asked for it; a bad command inside an included script belongs to
    // that script's own line.
    const struct {
        const char* file;
        std::string reason;
    } wrong[] = {
        {"loop.play", "loop.play:2: " + (dir / "loop.play").string() + " includes itself"},
        {"gap.play", "gap.play:1: " + (dir / "parts/none.play").string() + ": cannot be read"},
        {"bad.play", "broken.play:2: \"wait\" needs a number of seconds"},
    };
    for (const auto& c : wrong) {
        PlayScript bad;
        EXPECT_FALSE(bad.Load((dir / c.file).string(), why)) << c.file;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// Parses and runs a script in a harness of its own, so that one case cannot leave a scene behind
// for the next. Returns the exit code with the printed output, or -1 with the parse error as the
// output; the tables expect only 0, 1 and 2, so a script that does not parse fails its case and
// shows why.
int RunText(const std::string& text, std::string& output) {
    support::Harness h;
    PlayScript script;
    std::string why;
    if (!script.Parse("t.play", text, why)) {
        output = why;
        return -1;
    }
    std::ostringstream out;
    int code = script.Run(h.driver(), out);
    output = out.str();
    return code;
}

struct RunCase {
    const char* name;
    const char* script;
    // 0 when everything held, 1 when an expectation or an action failed in the game, 2 when the
    // script asks for something that cannot be done, such as an unknown scene, flag or object.
    int code;
    const char* saw;  // a piece of the output
};

TEST(PlayScriptRun, ExitCodesAndWhatWasSeen) {
    // Has to be registered before the scripts run, since they look the flag up by name.
    engine::GameFlags::Register("probeFlag", [] { return true; });
    // The totals count checks and failed actions, not every line: a scene line followed by two
    // expects that hold gives 2 passed. An until stops as soon as its condition holds, so Bell is
    // seen after 0.500 s although a whole second was allowed, while Welcome runs out of its half
    // second and fails with exit code 1.
    const RunCase cases[] = {
        {"all hold", "scene \"Probe Start\"\nexpect exists Keeper\nexpect flag probeFlag\n", 0,
         "2 passed, 0 failed"},
        {"a failed expect", "scene \"Probe Start\"\nexpect active Bell\nexpect exists Keeper\n", 1,
         "t.play:2: saw inactive\n"},
        {"until runs out", "scene \"Probe Start\"\nuntil active Welcome within 0.5\n", 1, "not within 0.5 s"},
        {"until holds", "scene \"Probe Start\"\nuntil active Bell within 1\n", 0, "(after 0.500 s)  ok"},
        {"unknown scene", "scene Nowhere\nexpect exists Keeper\n", 2, "t.play:1: no scene named \"Nowhere\""},
        {"unknown flag", "scene \"Probe Start\"\nexpect flag nope\n", 2, "no game flag named \"nope\""},
        {"unknown field", "scene \"Probe Start\"\nexpect field Keeper TimelineProbe.tocks 1\n", 2, "tocks"},
        {"a component's switch", "scene \"Probe Start\"\nexpect field Keeper TimelineProbe.enabled true\n", 0,
         "1 passed, 0 failed"},
        {"a switch is true or false", "scene \"Probe Start\"\nexpect field Keeper TimelineProbe.enabled on\n",
         2, "is true or false"},
        {"tap on nobody", "scene \"Probe Start\"\ntap Nobody\n", 2, "t.play:2: no object \"Nobody\""},
        {"drag to nobody", "scene \"Probe Start\"\ndrag Keeper to Nobody\n", 2, "no object \"Nobody\""},
        {"not", "scene \"Probe Start\"\nexpect not exists Welcome\n", 0, "1 passed, 0 failed"},
        {"dump of nothing", "dump Nobody\n", 2, "no object \"Nobody\""},
        // A turn is the same a whole turn further round.
        {"turned and scaled", "scene \"Probe Start\"\nexpect turned Keeper 360\nexpect scaled Keeper 1\n", 0,
         "2 passed, 0 failed"},
        {"turned otherwise", "scene \"Probe Start\"\nexpect turned Keeper 5 1\n", 1, "is turned by 0"},
        {"scaled otherwise", "scene \"Probe Start\"\nexpect scaled Keeper 1.2\n", 1, "is scaled by 1 x 1"},
        {"no notice showing", "scene \"Probe Start\"\nexpect notice \"Snapshot saved to gallery!\"\n", 1, "saw no notice"},
        // A picture that does not reach the disk fails its line; the script goes on.
        {"a shot nobody can write", "scene \"Probe Start\"\nshot /proc/no/such/x.png\n", 1,
         "FAILED\nt.play:2: cannot write /proc/no/such/x.png"},
        {"a shot to a full disk", "scene \"Probe Start\"\nshot /dev/full\nexpect exists Keeper\n", 1,
         "FAILED\nt.play:2: cannot write /dev/full: No space left on device"},
        {"the lines after a failed shot run", "scene \"Probe Start\"\nshot /dev/full\nexpect exists Keeper\n",
         1, "1 passed, 1 failed"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(RunText(c.script, out), c.code) << c.name << "\n" << out;
        EXPECT_NE(out.find(c.saw), std::string::npos) << c.name << "\n" << out;
    }
}

// The page's tests ask single conditions of the game they drive by touch.
TEST(PlayScriptAsk, AnswersOneConditionOrSaysWhyItIsNone) {
    engine::GameFlags::Register("askedFlag", [] { return true; });
    support::Harness h;
    std::string why;
    // Ask takes a bare condition and loads nothing itself, so the scene must be there first.
    ASSERT_TRUE(h.driver().LoadScene("Probe Start", why)) << why;
    // Two separate answers: whether the condition could be read at all, and whether it holds. The
    // second has a meaning only when the first is true.
    const struct {
        const char* condition;
        bool readable;
        bool holds;
        const char* said;  // in `saw` when readable, in `why` when not
    } cases[] = {
        {"exists Keeper", true, true, ""},
        {"active Bell", true, false, "inactive"},
        {"not active Bell", true, true, ""},
        {"flag askedFlag", true, true, ""},
        {"flag nope", false, false, "no game flag named \"nope\""},
        {"bright Keeper", false, false, "unknown condition \"bright\""},
        {"active \"Keeper", false, false, "a quote is not closed"},
        {"", false, false, "a condition is missing"},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so an Ask that returned without setting
        // it would be caught.
        bool holds = !c.holds;
        std::string saw;
        // Shared by all the cases, unlike saw, so the last reason is removed before the next
        // question.
        why.clear();
        EXPECT_EQ(PlayScript::Ask(h.driver(), c.condition, holds, saw, why), c.readable) << c.condition;
        if (c.readable) EXPECT_EQ(holds, c.holds) << c.condition;
        EXPECT_NE((c.readable ? saw : why).find(c.said), std::string::npos) << c.condition << ": " << saw << why;
    }
}

// A finger reaches only the screen: a pixel beyond it is the script's mistake, an object beyond
// it is the game's.
TEST(PlayScriptRun, WhatLiesOffTheScreenIsOutOfReach) {
    // The edges belong to the screen: 1280 720 is accepted, while 1300 and -1 are not. Cut spans x
    // from 1180 to 1300, so it crosses the right edge at 1280, yet its centre at 1240 can still be
    // tapped. Being cut, it counts as neither onscreen nor offscreen. A coordinate beyond the edge
    // ends with exit code 2; an object beyond it fails its line with 1, and the lines after it
    // still run.
    const RunCase cases[] = {
        {"a press off the screen", "scene \"Stage Lab\"\npress 1300 200\n", 2,
         "t.play:2: (1300, 200) is off the 1280 x 720 screen"},
        {"a move off the screen", "scene \"Stage Lab\"\npress 10 10\nmove 10 -1\n", 2,
         "t.play:3: (10, -1) is off the 1280 x 720 screen"},
        {"the screen's last pixel is on it", "scene \"Stage Lab\"\npress 1280 720\nrelease\n", 0,
         "0 passed, 0 failed"},
        {"a tap off the screen fails and the play goes on",
         "scene \"Stage Lab\"\ntap Far\nexpect exists Near\n", 1,
         "t.play:2: \"Far\" is off the screen: its centre is at (1540.0, 360.0) on a 1280 x 720 screen"},
        {"a drag from off the screen", "scene \"Stage Lab\"\ndrag Far to Near\n", 1, "\"Far\" is off the screen"},
        {"a drag to off the screen", "scene \"Stage Lab\"\ndrag Near to Far\n", 1, "\"Far\" is off the screen"},
        {"a press on an object off the screen fails and the play goes on",
         "scene \"Stage Lab\"\npress Far\nexpect exists Near\nrelease\n", 1, "t.play:2: \"Far\" is off the screen"},
        {"a move onto an object off the screen", "scene \"Stage Lab\"\npress Near\nmove Far\nrelease\n", 1,
         "t.play:3: \"Far\" is off the screen: the finger would be at (1540.0, 360.0)"},
        {"a move that would carry the finger off the screen",
         "scene \"Stage Lab\"\npress Near\nmove Far with Near\nrelease\n", 1,
         "t.play:3: \"Near\" over \"Far\" is off the screen"},
        {"pressing nothing", "scene \"Stage Lab\"\npress Nowhere\n", 2, "t.play:2: no object \"Nowhere\""},
        {"moving with nothing", "scene \"Stage Lab\"\npress Near\nmove Near with Nowhere\n", 2,
         "t.play:3: no object \"Nowhere\""},
        {"a cut button is still reached at its centre", "scene \"Stage Lab\"\ntap Cut\n", 0, "0 passed, 0 failed"},
        {"wholly on, cut, wholly off",
         "scene \"Stage Lab\"\nexpect onscreen Near\nexpect not onscreen Cut\nexpect not offscreen Cut\n"
         "expect offscreen Far\nexpect offscreen Jar\n",
         0, "5 passed, 0 failed"},
        {"what a cut one spans", "scene \"Stage Lab\"\nexpect onscreen Cut\n", 1,
         "saw \"Cut\" spans (1180.0, 300.0) to (1300.0, 420.0) on a 1280 x 720 screen"},
        {"only the cut one is out of reach", "scene \"Stage Lab\"\nexpect inreach\n", 1,
         "saw \"Cut\" spans (1180.0, 300.0) to (1300.0, 420.0) on a 1280 x 720 screen\n"},
        {"overlaps", "scene \"Stage Lab\"\nexpect not overlaps Near Cut\nexpect overlaps Near Near\n", 0,
         "2 passed, 0 failed"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(RunText(c.script, out), c.code) << c.name << "\n" << out;
        EXPECT_NE(out.find(c.saw), std::string::npos) << c.name << "\n" << out;
    }
}

TEST(PlayScriptRun, AnUnexpectedErrorFailsThePlayAnExpectedOneDoesNot) {
    // The same error is raised in both passes; only the announcement beforehand differs.
    for (bool expected : {true, false}) {
        support::Harness h;
        PlayScript script;
        std::string why;
        ASSERT_TRUE(script.Parse("t.play", "scene \"Probe Start\"\n", why));
        // Clears whatever building the harness may have logged, so the verdict rests on the one
        // error raised below. This has to come before the expectation is set.
        engine::Log::Reset();
        if (expected) engine::Log::ExpectError("something broke");
        // Logged before Run begins: the play answers for errors already in the log, not only for
        // those its own lines cause.
        engine::Log::Error("something broke");
        std::ostringstream out;
        EXPECT_EQ(script.Run(h.driver(), out), expected ? 0 : 1) << out.str();
        if (!expected) {
            EXPECT_NE(out.str().find("something broke"), std::string::npos) << out.str();
        }
        // Clears the log again, so the error does not count against the next pass or a later test.
        engine::Log::Reset();
    }
}

// `notice` reads the notice on the screen now, and none once it has gone.
TEST(DriverNotice, ReadsTheNoticeShowingNow) {
    support::Harness h;
    // A failed check reports what was there instead, even when that is nothing.
    EXPECT_EQ(h.driver().NoticeShows("Saved").saw, "no notice");
    engine::Notice::Show("Saved");
    EXPECT_TRUE(h.driver().NoticeShows("Saved").holds);
    // A notice with other words is showing, so the check fails and quotes the words on the screen.
    const engine::Check other = h.driver().NoticeShows("Gone");
    EXPECT_FALSE(other.holds);
    EXPECT_EQ(other.saw, "the notice \"Saved\"");
    // Goes a little past the notice's lifetime, so the result does not hang on what happens at the
    // exact end.
    h.Advance(engine::Notice::kSeconds + 0.1);
    EXPECT_FALSE(h.driver().NoticeShows("Saved").holds);
}

// The second argument of SoundStarted, and the argument of Silent, says whether the check is
// finished. A finished check takes all the clips heard so far, matched or not; an unfinished one
// leaves them in place.
TEST(DriverSounds, EachCheckSeesWhatStartedSinceThePreviousOne) {
    support::Harness h;
    engine::Driver& d = h.driver();
    EXPECT_TRUE(d.Silent(true).holds);
    engine::SoundLog::Record("sounds/kitchen/ding");
    engine::SoundLog::Record("sounds/pop");
    // The clip is called ding, and "ing" is only the tail of that name. Folders in front may be
    // left out or given, so both ding and kitchen/ding match further down.
    EXPECT_FALSE(d.SoundStarted("ing", false).holds) << "a clip is matched by its whole name";
    EXPECT_TRUE(d.SoundStarted("ding", false).holds) << "an unfinished check leaves the clips for the next";
    // Finishes the check and so uses up pop as well, although only ding was asked about; that is
    // why the next line no longer finds it.
    EXPECT_TRUE(d.SoundStarted("kitchen/ding", true).holds);
    EXPECT_FALSE(d.SoundStarted("pop", true).holds) << "the previous check took it";
    EXPECT_TRUE(d.Silent(true).holds);
}

}  // namespace
