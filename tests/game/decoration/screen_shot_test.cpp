/*
 * Drives the snapshot panel in a lab scene and checks what lands on the screen, in time scale, in
 * memory and on disk. SnapshotLab loads the scene and reaches the script, and tests then either
 * tap the buttons or call the script's handlers directly. A camera click takes the picture at once
 * and leaves a freeze pending for one second later; the cross undoes both and tells the
 * subscribers. The Saving fixture adds a temporary pictures folder, so it must point the
 * application there before anything is saved. Time scale, the pictures path and the write fault
 * hook are shared by the whole process, so they outlast a single object here.
 */
#include "game/decoration/screen_shot_script.h"
#include "game/frame/language.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <map>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/application.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/capture.h"
#include "engine/platform/notice.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "tests/support/harness.h"

namespace fs = std::filesystem;
using engine::Time;
using game::ScreenShotScript;

namespace {

struct Rgb {
    int r, g, b;
};
// Far apart in every sense Near cares about: red alone differs by 0xE8 - 0x33 = 181, so a pixel
// can never match both colours.
constexpr Rgb kBackground{0x33, 0x66, 0xCC};
constexpr Rgb kSettingsRed{0xE8, 0x55, 0x3B};

// The pixel at (x, y) counted from the bottom left, as screen points are.
Rgb At(const engine::Texture& t, int x, int y) {
    // Texture rows run from the top, so y is flipped: in a 1280x720 picture y = 0 reads row 719,
    // starting at byte 719 * 1280 * 3. Pixels are three packed bytes, and x and y must lie inside
    // the picture because nothing here clamps them.
    const size_t i = (size_t(t.height() - 1 - y) * t.width() + x) * 3;
    return {t.rgb()[i], t.rgb()[i + 1], t.rgb()[i + 2]};
}

// Each channel is compared on its own and the limit is inclusive: against a red of 51, 63 still
// passes and 64 does not.
bool Near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Rgb c) {
    return engine::Str("(", c.r, ", ", c.g, ", ", c.b, ")");
}

// mkdtemp writes the unique letters over the X's in place, which is why it gets the string's own
// buffer and why the same string is then the folder's path.
std::string MakeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "platterly-pictures-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
    return pattern;
}

// The lab scene with its panel: a flat blue background, a red stand-in settings button whose
// camera entry hides it and takes the snapshot, and the cross that brings it back.
class SnapshotLab {
public:
    // The last call empties the list of sounds played while loading, so a test's first reading
    // holds only what its own clicks caused.
    explicit SnapshotLab(int width = 1280, int height = 720) : h(Options(width, height)) {
        EXPECT_TRUE(h.LoadScene("Snapshot Lab"));
        h.Frame();
        shot = h.Find("Snapshot")->GetComponent<ScreenShotScript>();
        h.SoundsPlayed();
    }

    bool Tap(const std::string& object) {
        std::string why;
        const bool ok = h.driver().Tap(object, why);
        EXPECT_TRUE(ok) << why;
        return ok;
    }
    // Steps until the freeze lands; the scaled time it landed at, or -1.
    double StepUntilFrozen(double within) {
        // Scaled time stands still once the scale is 0, so reading it after the wait still gives
        // the moment of the freeze. Real moments are not negative, which leaves -1 free to mean
        // that it never came.
        if (!h.AdvanceUntil([] { return Time::timeScale() == 0; }, within)) return -1;
        return Time::timeExact();
    }
    engine::GameObject* stuff() { return shot->stuff.get(); }
    bool settingsShown() { return h.Find("Settings Button")->activeSelf(); }

    support::Harness h;
    // Points into the loaded scene, so it has to be looked up again whenever a test reloads that
    // scene.
    ScreenShotScript* shot = nullptr;

private:
    // Static because it runs while h is still being built, before the lab has any usable members.
    static engine::DriveOptions Options(int width, int height) {
        engine::DriveOptions o;
        o.width = width;
        o.height = height;
        return o;
    }
};

TEST(ScreenShot, ThePictureIsTheScreenWithoutThePanelOrTheSettingsButton) {
    // Two aspect ratios, since the layout scales with the height: at 1280x720 the settings point
    // is (1190, 630) and the frame point (340, 90), while at 1000x800 everything is stretched by
    // 800/720.
    for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{1000, 800}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << hgt);
        SnapshotLab lab(w, hgt);
        const float scale = hgt / 720.0f;
        const int settingsX = int(w - 90 * scale), settingsY = int(hgt - 90 * scale);
        // On the photo frame's white strip below the picture.
        const int frameX = int(w / 2 - 300 * scale), frameY = int(hgt / 2 - 270 * scale);
        {
            // Proves that the probe point really lies on the red button; otherwise finding blue
            // there in the picture would say nothing.
            auto before = engine::Capture::ReadScreen();
            ASSERT_TRUE(before);
            ASSERT_TRUE(Near(At(*before, settingsX, settingsY), kSettingsRed))
                << "the lab lost its settings button";
        }

        lab.Tap("Camera Button");
        ASSERT_TRUE(lab.shot->screenShot());
        const engine::Texture& pic = *lab.shot->screenShot();
        EXPECT_EQ(pic.width(), w);
        EXPECT_EQ(pic.height(), hgt);
        EXPECT_TRUE(Near(At(pic, frameX, frameY), kBackground)) << Show(At(pic, frameX, frameY));
        EXPECT_TRUE(Near(At(pic, settingsX, settingsY), kBackground)) << Show(At(pic, settingsX, settingsY));
        EXPECT_EQ(lab.h.SoundsPlayed(), std::vector<std::string>{"sounds/camera_shutter"});

        // The frame shows this very picture, and the panel is over the same spot now.
        EXPECT_TRUE(lab.stuff()->activeSelf());
        EXPECT_EQ(engine::Texture::FromSprite(lab.shot->snapShot->sprite), lab.shot->screenShot());
        // The panel has to be drawn once before the screen can show it.
        lab.h.Frame();
        auto after = engine::Capture::ReadScreen();
        ASSERT_TRUE(after);
        EXPECT_FALSE(Near(At(*after, frameX, frameY), kBackground)) << "no frame there to leave out";

        // Taken again while the panel shows, the picture still leaves it out.
        const std::shared_ptr<engine::Texture> first = lab.shot->screenShot();
        lab.shot->ScreenshotButtonClicked();
        lab.h.Frame();
        ASSERT_TRUE(lab.shot->screenShot());
        // Holding the first picture keeps its memory in use, so a different pointer can only mean
        // a newly taken picture.
        EXPECT_NE(lab.shot->screenShot(), first);
        EXPECT_TRUE(Near(At(*lab.shot->screenShot(), frameX, frameY), kBackground));
    }
}

TEST(ScreenShot, TimeFreezesOneSecondAfterTheClickAndTweensStandStill) {
    SnapshotLab lab;
    engine::GameObject* mover = lab.h.Find("Mover");
    engine::Tween::MoveLocalX(mover, 400, 10);
    const double clicked = Time::timeExact();
    lab.shot->ScreenshotButtonClicked();

    // Stops just short of the second: the freeze must still be waiting and the game running at
    // full speed.
    lab.h.Advance(0.9);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(lab.shot->freezePending());
    const double frozenAt = lab.StepUntilFrozen(1);
    ASSERT_GE(frozenAt, 0) << "never froze";
    EXPECT_NEAR(frozenAt - clicked, 1.0, 1e-6);

    const float stoodAt = mover->transform()->localPosition().x;
    // Three times the tween's whole length, so a tween that ignored the freeze would have reached
    // 400 by now.
    lab.h.Advance(30);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(mover->transform()->localPosition().x, stoodAt);

    // After a long freeze the tween goes on from where it stood, not from where it would be.
    lab.Tap("Cross Button");
    EXPECT_EQ(Time::timeScale(), 1);
    // Only about 1.5 of the tween's 10 seconds have run in scaled time, so it must be past where
    // it stood but short of 400. Had the 30 frozen seconds counted, it would already be at the
    // end.
    lab.h.Advance(0.5);
    const float now = mover->transform()->localPosition().x;
    EXPECT_GT(now, stoodAt);
    EXPECT_LT(now, 400);
}

TEST(ScreenShot, ACrossWithinTheFirstSecondLeavesTheGameRunning) {
    SnapshotLab lab;
    lab.Tap("Camera Button");
    lab.h.Advance(0.5);
    ASSERT_TRUE(lab.stuff()->activeInHierarchy());
    lab.Tap("Cross Button");
    EXPECT_FALSE(lab.shot->freezePending());

    // Carries the game to 2 seconds after the click, well past the point where the freeze was due.
    // A freeze left pending by the cross would stop the game with no panel left to close.
    lab.h.Advance(1.5);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(lab.stuff()->activeSelf());
    EXPECT_TRUE(lab.settingsShown());
}

TEST(ScreenShot, ASecondClickKeepsOneFreezeTimedFromIt) {
    SnapshotLab lab;
    lab.shot->ScreenshotButtonClicked();
    lab.h.Advance(0.5);
    const double second = Time::timeExact();
    lab.shot->ScreenshotButtonClicked();
    // The first click's freeze would land 0.5 after the second click, so a difference of 1.0 shows
    // that it was replaced and not just joined by another.
    const double frozenAt = lab.StepUntilFrozen(2);
    EXPECT_NEAR(frozenAt - second, 1.0, 1e-6);

    lab.shot->CrossClicked();
    // Long enough for any leftover freeze from either click to show itself.
    lab.h.Advance(2);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST(ScreenShot, ClosingRestoresTimeFreesThePictureAndTellsEverySubscriber) {
    SnapshotLab lab;
    int told = 0;
    // The settings menu subscribes again on every camera click.
    auto snapAndClose = [&] {
        // Listeners add up and are not replaced: the first close calls one, the second calls two,
        // so told goes 0, 1, 3.
        lab.shot->OnCrossClicked.AddListener([&] { ++told; });
        lab.Tap("Camera Button");
        EXPECT_FALSE(lab.settingsShown());
        lab.h.Advance(2);
        EXPECT_EQ(Time::timeScale(), 0);
        // A weak pointer, so that the test itself does not keep the picture alive and expiry
        // depends only on the script and the sprite letting go.
        std::weak_ptr<engine::Texture> picture = lab.shot->screenShot();
        EXPECT_FALSE(picture.expired());
        // Drops the shutter sound, leaving the button click as the only one to find after the
        // close.
        lab.h.SoundsPlayed();

        lab.Tap("Cross Button");
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_TRUE(picture.expired()) << "something still holds the closed snapshot";
        EXPECT_FALSE(engine::Texture::FromSprite(lab.shot->snapShot->sprite));
        EXPECT_FALSE(lab.stuff()->activeSelf());
        EXPECT_TRUE(lab.settingsShown());
        EXPECT_EQ(lab.h.SoundsPlayed(), std::vector<std::string>{"sounds/button_click"});
    };
    snapAndClose();
    EXPECT_EQ(told, 1);
    snapAndClose();
    EXPECT_EQ(told, 3);  // both subscriptions heard the second close

    lab.shot->OnCrossClicked.RemoveAllListeners();
    lab.shot->CrossClicked();
    EXPECT_EQ(told, 3);
}

TEST(ScreenShot, TheFileNameIsMonthDayYearAndTime) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so March is 2 here but 03 in the name.
    // Each field but the year is padded to two digits, which keeps the stamp at 14 digits.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;  // March
    t.tm_mday = 7;
    t.tm_hour = 21;
    t.tm_min = 5;
    t.tm_sec = 4;
    EXPECT_EQ(ScreenShotScript::SnapshotFileName(t), "Platterly03072024210504.png");
    EXPECT_EQ(ScreenShotScript::SnapshotFileName(t, 1), "Platterly03072024210504.png");
    // The number is the copy within one second: 1 gives the bare name, and later copies carry
    // their number as a suffix.
    EXPECT_EQ(ScreenShotScript::SnapshotFileName(t, 3), "Platterly03072024210504_3.png");
}

class Saving : public testing::Test {
protected:
    void SetUp() override {
        pictures = MakeTempFolder();
        engine::Application::SetPicturesPath(pictures);
    }
    void TearDown() override {
        // The hook is global, so one left in place would make the saves of later tests fail too.
        engine::SetWriteFaultHook({});
        std::error_code ec;
        fs::remove_all(pictures, ec);
    }
    std::vector<fs::path> Saved() const {
        std::vector<fs::path> out;
        std::error_code ec;
        // No folder yet simply means nothing saved, and gives an empty list.
        if (fs::is_directory(pictures + "/Platterly"))
            for (const auto& e : fs::directory_iterator(pictures + "/Platterly", ec)) out.push_back(e.path());
        return out;
    }
    static bool NoticeShows(const std::string& text) {
        std::string shown;
        float alpha = 0;
        return engine::Notice::Current(shown, alpha) && shown == text;
    }

public:
    // Public because the failure cases below reach these through a Saving reference, which
    // protected access would not allow from a derived test.
    SnapshotLab lab;
    std::string pictures;
};

TEST_F(Saving, TheSaveButtonWritesAJpegToTheGalleryAndOpensIt) {
    lab.Tap("Camera Button");
    lab.h.Advance(1.5);
    lab.Tap("Save Button");
    lab.h.Frame();

    const auto saved = Saved();
    ASSERT_EQ(saved.size(), 1u);
    const std::string name = saved[0].filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(Platterly\d{14}\.png)"))) << name;
    std::ifstream in(saved[0], std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(bytes.size(), 4u);
    // The format is told by the bytes, not the name: a JPEG starts with FF D8 and ends with FF D9,
    // so the last pair also shows that the file was written to its end.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
    EXPECT_EQ(bytes[bytes.size() - 1], 0xD9);

    ASSERT_FALSE(engine::Application::openedUrls().empty());
    EXPECT_EQ(engine::Application::openedUrls().back(), engine::Application::FileUrl(saved[0].string()));
    EXPECT_TRUE(NoticeShows(game::Language::Text(ScreenShotScript::kSavedNotice)));
    EXPECT_TRUE(lab.stuff()->activeSelf()) << "saving closed the panel";
}

TEST_F(Saving, SavesWithinOneSecondEachMakeTheirOwnFile) {
    lab.Tap("Camera Button");
    lab.h.Advance(1.5);
    // No frame passes between the saves, so they normally share one stamp and compete for the same
    // name.
    for (int i = 0; i < 3; ++i) lab.shot->SaveClicked();
    lab.h.Frame();

    auto saved = Saved();
    ASSERT_EQ(saved.size(), 3u);
    // Directory order is unspecified. Sorting puts the bare name before its copies, as '.' comes
    // before '_', so the last entry is the newest save.
    std::sort(saved.begin(), saved.end());
    // The stamp is the wall clock's second, which may tick between two saves on a busy machine:
    // whatever the stamps, the pictures of one second are the bare name, then _2, _3.
    std::map<std::string, std::set<std::string>> bySecond;
    for (const auto& path : saved) {
        const std::string name = path.filename().string();
        std::smatch m;
        ASSERT_TRUE(std::regex_match(name, m, std::regex(R"((Platterly\d{14})(_\d+)?\.png)"))) << name;
        // The suffix group is empty for the bare name, so that picture enters the set as "".
        bySecond[m[1]].insert(m[2]);
    }
    for (const auto& [stamp, copies] : bySecond) {
        // Three saves in one second must give "", _2 and _3; if the clock ticks after the first,
        // the sets are "" alone and then "" with _2. A gap or a wrong start fails either way.
        std::set<std::string> expected{""};
        for (size_t copy = 2; copy <= copies.size(); ++copy) expected.insert("_" + std::to_string(copy));
        EXPECT_EQ(copies, expected) << stamp;
    }
    // Each one is opened, the newest last.
    ASSERT_GE(engine::Application::openedUrls().size(), 3u);
    EXPECT_EQ(engine::Application::openedUrls().back(), engine::Application::FileUrl(saved[2].string()));
}

TEST_F(Saving, AFailedSaveSaysWhereAndShowsNoNotice) {
    struct Case {
        const char* what;
        std::function<void(Saving&)> arrange;
        std::function<std::string(Saving&)> error;  // a fragment of the logged error
    };
    const Case cases[] = {
        {"the pictures folder is a file",
         [](Saving& s) {
             // With a plain file standing at the folder's path, no Platterly folder can be made
             // beneath it.
             fs::remove_all(s.pictures);
             std::ofstream(s.pictures) << "not a folder";
         },
         [](Saving& s) { return s.pictures + "/Platterly"; }},
        {"the write stops half way",
         [](Saving&) {
             // Fails the write at the Synced stage. The expected error stops at the file name's
             // fixed prefix, because the stamp after it depends on the clock.
             engine::SetWriteFaultHook(
                 [](engine::WriteStage stage, size_t) { return stage == engine::WriteStage::Synced; });
         },
         [](Saving& s) { return "cannot save " + s.pictures + "/Platterly/Platterly"; }},
        {"nothing was captured", [](Saving& s) { s.lab.shot->CrossClicked(); },
         [](Saving&) { return std::string("no snapshot to save"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh scene, which also makes the old script pointer stale.
        lab.h.LoadScene("Snapshot Lab");
        lab.shot = lab.h.Find("Snapshot")->GetComponent<ScreenShotScript>();
        engine::Application::SetPicturesPath(pictures);
        lab.shot->ScreenshotButtonClicked();
        lab.h.Frame();
        // Comes after the snapshot on purpose: the last case closes the panel to throw away a
        // picture that had been taken.
        c.arrange(*this);
        const size_t opened = engine::Application::openedUrls().size();

        // Has to be announced before the save that logs it; the count taken next then shows that
        // exactly one error came.
        engine::Log::ExpectError(c.error(*this));
        const int errors = engine::Log::ErrorCount();
        lab.shot->SaveClicked();
        lab.h.Frame();
        EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
        EXPECT_FALSE(NoticeShows(game::Language::Text(ScreenShotScript::kSavedNotice)));
        EXPECT_EQ(engine::Application::openedUrls().size(), opened);

        // Clears the hook and puts an empty folder back, whether the case left a file, a folder or
        // nothing there, so the next case starts clean.
        engine::SetWriteFaultHook({});
        std::error_code ec;
        fs::remove_all(pictures, ec);
        fs::create_directories(pictures);
    }
}

}  // namespace
