/*
 * Drives a station scene through the harness and checks what follows, either at one moment or
 * along a timeline. The StationTest methods turn object names into screen points, feed the driver
 * presses, moves and releases, and read the resulting state back from the scene's components. They
 * share two things: the one pointer, which stays down between calls until a release, and the
 * harness's sound mark, so a look at the clips uses them up for the next look. Open therefore
 * comes first, and a Timeline takes over the sounds once it runs. Lookups that cannot go on throw,
 * while other failed steps add a test failure and let the test continue.
 */
#include "tests/support/station_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "engine/audio/sound_log.h"
#include "engine/core/assets.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/reflect/type_info.h"
#include "engine/core/value.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "game/frame/stored_keys.h"

namespace support {

// Different voice-over files fall under one key, so a count of 2 for "voice over" may be two
// different recordings.
std::string ClipName(const std::string& path) {
    if (path.find("Voice overs/") != std::string::npos) return "voice over";
    return engine::AssetHandle(path).name();
}

// Works on the text, not on parsed JSON: the first match in the file is replaced, whichever object
// it belongs to, and the rest stays as it was. `field` goes into the pattern unescaped, so it
// should be a plain name. `value` is written without a check, which lets a test store any JSON
// text.
bool WriteSceneVariant(const std::string& scene, const std::string& field, const std::string& value,
                       const std::string& dir, const std::string& as) {
    const std::string from = std::string(PLATTERLY_ASSETS_DIR) + "/scenes/" + scene + ".json";
    std::ifstream in(from);
    std::stringstream text;
    text << in.rdbuf();
    // The match below keeps iterators into this string, so it has to be a named object that lives
    // until the prefix and suffix have been read. A scene file that cannot be opened leaves it
    // empty and ends in the failure for a missing value.
    const std::string original = text.str();
    // A reference, a path, a flat list or a number: the values a station's fields take.
    const std::regex pattern("\"" + field + "\"\\s*:\\s*(\\[[^\\]]*\\]|\"[^\"]*\"|null|-?[0-9][0-9.]*)");
    std::smatch m;
    if (!std::regex_search(original, m, pattern)) {
        ADD_FAILURE() << from << " has no value for \"" << field << "\"";
        return false;
    }
    // With the field "x" and the value null, `"x" : 12, "y"` becomes `"x": null, "y"`.
    const std::string changed = m.prefix().str() + "\"" + field + "\": " + value + m.suffix().str();
    // The folder must exist by now: a file stream creates the file but not its directories.
    std::ofstream out(dir + "/" + as + ".json");
    out << changed;
    return static_cast<bool>(out);
}

// The process id keeps test processes that run at once apart. Within one process `as` alone tells
// folders apart, so two living at the same time need different names, or the first to go removes
// the other's copy.
SceneVariantFolder::SceneVariantFolder(const std::string& scene, const std::string& field, const std::string& value,
                                       const std::string& as)
    : dir(testing::TempDir() + "platterly-variant-" + std::to_string(::getpid()) + "-" + as) {
    std::filesystem::create_directories(dir);
    written = WriteSceneVariant(scene, field, value, dir, as);
}

SceneVariantFolder::~SceneVariantFolder() {
    // The error_code overload reports a failed removal here instead of throwing out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

engine::DriveOptions SceneVariantFolder::Options() const {
    engine::DriveOptions options;
    options.sceneDirs = {dir};
    return options;
}

void PrintTo(const SceneVariant& v, std::ostream* os) {
    *os << v.scene;
}

// GoogleTest takes no spaces in parameter names, so "Boiling Water Scene" with true gives
// "BoilingWaterSceneMuted".
std::string VariantSoundName(const testing::TestParamInfo<std::tuple<SceneVariant, bool>>& info) {
    std::string name = std::get<0>(info.param).scene;
    std::erase(name, ' ');
    return name + (std::get<1>(info.param) ? "Muted" : "Loud");
}

void PrintTo(const PropCase& c, std::ostream* os) {
    *os << c.scene << ": " << c.item;
}

void StationTest::Open(const std::string& scene, bool muted, double settle) {
    muted_ = muted;
    // Written before the load, so that whatever the scene reads of the setting while starting is
    // already this test's value.
    game::StoredKeys::sfx.Write(muted ? 1 : 0);
    // An ASSERT leaves only this function: after a failed load the caller runs on, with `t0` and
    // the sound mark as they were.
    ASSERT_TRUE(h.LoadScene(scene));
    if (settle > 0) h.Advance(settle);
    t0 = h.now();
    // The result is dropped on purpose: the call moves the mark past the clips of loading and
    // settling.
    h.SoundsPlayed();
}

// Looks the object up anew on each call, so it can be used inside a condition polled over many
// frames.
game::Item& StationTest::ItemOf(const std::string& name) {
    engine::GameObject* go = h.Find(name);
    game::Item* item = go ? go->GetComponent<game::Item>() : nullptr;
    if (!item) throw std::runtime_error("no Item on \"" + name + "\"");
    return *item;
}

engine::Button& StationTest::ButtonOf(const std::string& name) {
    engine::GameObject* go = h.Find(name);
    engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!button) throw std::runtime_error("no Button on \"" + name + "\"");
    return *button;
}

float StationTest::Alpha(engine::GameObject* go) {
    auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
    if (!image) throw std::runtime_error("no image to read the alpha of");
    return image->color.a;
}

std::string StationTest::SpriteOf(const std::string& name) {
    engine::GameObject* go = h.Find(name);
    auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
    EXPECT_NE(image, nullptr) << "no image on \"" << name << "\"";
    return image ? image->sprite.path() : std::string();
}

bool StationTest::Tap(const std::string& name) {
    std::string why;
    const bool ok = h.driver().Tap(name, why);
    EXPECT_TRUE(ok) << why;
    return ok;
}

// Leaves the pointer down, so the caller has to release it. Without a screen point nothing is
// pressed.
void StationTest::PressOn(const std::string& name) {
    float x = 0, y = 0;
    std::string why;
    ASSERT_TRUE(engine::Driver::ScreenPointOf(name, x, y, why)) << why;
    h.driver().Press(x, y);
}

bool StationTest::Drag(const std::string& from, const std::string& to, double seconds) {
    std::string why;
    const bool ok = h.driver().Drag(from, to, seconds, why);
    EXPECT_TRUE(ok) << why;
    return ok;
}

// Both points are taken before the press, so the path aims at where the target stood then and does
// not follow one that moves. A -1 after the press leaves the pointer down unless `release` is set.
double StationTest::CarryOnto(const std::string& item, const std::string& target,
                              const std::function<bool()>& taken, bool release, double within) {
    float fx = 0, fy = 0, tx = 0, ty = 0;
    std::string why;
    if (!engine::Driver::ScreenPointOf(item, fx, fy, why) ||
        !engine::Driver::ScreenPointOf(target, tx, ty, why)) {
        ADD_FAILURE() << why;
        return -1;
    }
    h.driver().Press(fx, fy);
    constexpr int kSteps = 20;
    // `taken` is asked before each move, so the carry stops at the first point where it holds.
    // From x 100 to x 500 the moves go to 120, 140 and so on up to 500.
    for (int i = 1; i <= kSteps && !taken(); ++i)
        h.driver().Move(fx + (tx - fx) * i / kSteps, fy + (ty - fy) * i / kSteps);
    // A `within` of 0 skips the wait: the item must then be taken on the way or not at all.
    const bool ok = taken() || (within > 0 && h.AdvanceUntil(taken, within));
    // Read before the release, so the time is that of the take and not of the letting go.
    const double at = h.now();
    if (release) h.driver().Release();
    return ok ? at : -1;
}

double StationTest::Put(const std::string& item, const std::string& target, const std::function<bool()>& taken,
                        double within) {
    // An EXPECT, not an ASSERT, since the function returns a value: an item not offered in time is
    // still carried, and the second failure may follow from the first.
    EXPECT_TRUE(h.AdvanceUntil([&] { return ItemOf(item).canDrag; }, within)) << item << " never offered";
    const double at = CarryOnto(item, target, taken, true);
    EXPECT_GE(at, 0) << item << " was not taken by " << target;
    return at;
}

// Reports the touch directly, without moving the pointer, so the held item stays where it is. A
// listener on the item's own event gets it first; otherwise the scene manager object gets the
// message, and with neither nothing happens.
void StationTest::TouchAgain(const std::string& item, const std::string& target) {
    game::Item& held = ItemOf(item);
    engine::GameObject* met = h.Find(target);
    if (held.entered.Heard()) {
        held.entered.Invoke(&held, met);
    } else if (engine::GameObject* manager = held.sceneManagerObject()) {
        manager->SendMessage("ItemOnTriggerEnter", engine::Value(static_cast<engine::Object*>(met)));
    }
}

// Keeps the pressed point in `finger`, which MoveTo starts from, so this has to come before it.
void StationTest::Grab(const std::string& item) {
    std::string why;
    ASSERT_TRUE(engine::Driver::ScreenPointOf(item, finger.x, finger.y, why)) << why;
    h.driver().Press(finger.x, finger.y);
}

bool StationTest::MoveTo(const engine::Vec3& world, const std::function<bool()>& done) {
    const engine::Vec2 to = engine::Camera::WorldToScreenPoint(world);
    // A copy of the start, because `finger` changes in the loop: interpolating from the moving
    // value would make the steps uneven. `finger` ends where the pointer stopped, so a further
    // MoveTo goes on from there.
    const engine::Vec2 from = finger;
    constexpr int kSteps = 20;
    for (int i = 1; i <= kSteps && !done(); ++i) {
        finger = {from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps};
        h.driver().Move(finger.x, finger.y);
    }
    // With the default `done` all 20 steps are made and the answer is false, which then means
    // nothing went wrong.
    return done();
}

void StationTest::HoldAway(const std::string& item, float x, float y) {
    PressOn(item);
    // Straight there in one frame, so the item passes over nothing on the way.
    h.driver().Move(x, y - 20);
    h.driver().Move(x, y);
}

void StationTest::DropAway(const std::string& item, float x, float y) {
    HoldAway(item, x, y);
    h.driver().Release();
}

// Uses the clips up: a second call with no frame between gives an empty map.
std::map<std::string, int> StationTest::Played() {
    std::map<std::string, int> n;
    for (const std::string& path : h.SoundsPlayed()) ++n[ClipName(path)];
    return n;
}

// Uses up the clips whether or not it succeeds, so Played cannot look at them afterwards. An empty
// list passes.
bool StationTest::Heard(const std::vector<std::string>& clips) {
    const auto sounds = h.SoundsPlayed();
    auto it = sounds.begin();
    for (const auto& c : clips) {
        it = std::find_if(it, sounds.end(),
                          [&](const std::string& s) { return engine::SoundLog::Matches(s, c); });
        if (it == sounds.end()) {
            std::string all;
            for (const auto& s : sounds) all += s + "; ";
            ADD_FAILURE() << "no \"" << c << "\" in order among: " << all;
            return false;
        }
        // Steps past the match, so a clip listed twice needs two starts: for a, b, a the list {a,
        // a} passes and {b, b} fails.
        ++it;
    }
    return true;
}

void StationTest::ExpectPlayed(std::map<std::string, int> expected) {
    // `expected` is a copy for this line's sake; muted, it is compared as an empty map, so one
    // stray clip fails.
    if (muted_) expected.clear();
    EXPECT_EQ(Played(), expected);
}

game::Help& StationTest::Hint() {
    engine::GameObject* go = h.Find("Help");
    game::Help* help = go ? go->GetComponent<game::Help>() : nullptr;
    // The test cannot go on without it; the framework reports the throw as its failure.
    if (!help) throw std::runtime_error("no hint hand (\"Help\") in the scene");
    return *help;
}

bool StationTest::HintShown() {
    // The hand is the first child of the "Help" object, which therefore must have one; the
    // component's own object is not what is looked at.
    return Hint().transform()->GetChild(0)->gameObject()->activeSelf();
}

engine::Vec3 StationTest::HintPoint(const char* field) {
    const auto* f = game::Help::StaticType().FindField(field);
    EXPECT_NE(f, nullptr) << field;
    // The address is cast without a look at the field's type, so `field` must name a Vec3.
    return f ? *static_cast<const engine::Vec3*>(f->address(&Hint())) : engine::Vec3{};
}

// Compares axis by axis, so the distance between the points may be somewhat larger than
// `tolerance`.
void StationTest::ExpectNear(engine::Vec3 a, engine::Vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

void StationTest::OpenWithPropOffered(const PropCase& c) {
    Open(c.scene, false, 0.6);
    if (c.tapFirst) Tap(c.tapFirst);
    ASSERT_TRUE(h.AdvanceUntil([&] { return ItemOf(c.item).canDrag; }, 15)) << c.item << " never offered";
    // The offer's hint has had its delay.
    h.Advance(2);
    // Forgets the clips of the tap, the offer and the hint, so the checks that follow start from
    // silence.
    Played();
}

void StationTest::ExpectDroppedAwayGoesHome(const PropCase& c) {
    OpenWithPropOffered(c);
    engine::Transform* prop = ItemOf(c.item).transform();
    engine::Transform* home = prop->parent();
    // Parent and place are noted before the pick-up, since holding the item may change both.
    const engine::Vec3 start = prop->localPosition();
    HoldAway(c.item);
    EXPECT_FALSE(HintShown());
    // Clears what the pick-up played, so that the count after the release holds the drop alone.
    Played();

    h.driver().Release();
    EXPECT_EQ(Played(), (std::map<std::string, int>{{"drop", 1}}));
    EXPECT_EQ(prop->parent(), home);
    ExpectNear(prop->localPosition(), start);
    EXPECT_TRUE(ItemOf(c.item).canDrag);
    // Looks on both sides of the one-second delay: the hint must still be hidden at 0.9 s after
    // the drop and, where expected, shown at 1.1 s.
    h.Advance(0.9);
    EXPECT_FALSE(HintShown());
    h.Advance(0.2);
    EXPECT_EQ(HintShown(), c.hintAgain);

    // Nothing was taken: no step of the station follows.
    h.Advance(c.watch);
    // Covers the time since the drop sound was counted, so with a `watch` of 6 about 7.1 seconds
    // must be silent.
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(prop->parent(), home);
    EXPECT_TRUE(ItemOf(c.item).canDrag);
}

void StationTest::ExpectSecondTouchChangesNothing(const PropCase& c) {
    // What a run shows, a tenth of a second at a time from the take: the clips started and the
    // prop's parent, place and turn.
    auto run = [&](bool touchAgain) {
        std::vector<std::string> seen;
        OpenWithPropOffered(c);
        engine::Transform* prop = ItemOf(c.item).transform();
        // `release` is left at false: the prop is still held after the take, as the second touch
        // needs.
        const bool taken = CarryOnto(c.item, c.target, [&] { return !ItemOf(c.item).canDrag; }) >= 0;
        EXPECT_TRUE(taken) << c.item << " was not taken by " << c.target;
        if (!taken) return seen;
        for (int tenth = 0; tenth * 0.1 < c.watch; ++tenth) {
            // Touched about 0.3 s after the take and released about 0.4 s after it. The release
            // comes at the same tenth in both runs, so the touch is their only difference.
            if (tenth == 3 && touchAgain) TouchAgain(c.item, c.target);
            if (tenth == 4) h.driver().Release();
            h.Advance(0.1);
            const engine::Vec3 at = prop->localPosition();
            std::ostringstream line;
            // Rounding to whole units and degrees hides tiny differences between runs. The
            // remainder brings the turn to -180..180, so 359.9 and 0.1 both read as 0 and 350
            // reads as -10.
            line << tenth << ": " << prop->parent()->gameObject()->name() << " (" << std::lround(at.x) << ", "
                 << std::lround(at.y) << ") " << std::lround(std::remainder(prop->localEulerAngles().z, 360.0f));
            for (const std::string& clip : h.SoundsPlayed()) line << " " << ClipName(clip);
            seen.push_back(line.str());
        }
        return seen;
    };
    const std::vector<std::string> once = run(false);
    const std::vector<std::string> twice = run(true);
    // Two runs that both failed to take the prop would give equal, empty lists and pass the
    // comparison.
    ASSERT_FALSE(once.empty());
    EXPECT_EQ(twice, once);
}

void Timeline::Expect(const char* what, std::function<bool()> happened, double at) {
    events_.push_back({what, std::move(happened), at});
}

// `t` counts from the origin, not from the previous call: RunUntil(3) and then RunUntil(6) steps
// on to 6, and a time already passed steps nothing.
void Timeline::RunUntil(double t, const std::function<void()>& each) {
    while (h_.now() - origin_ < t) {
        h_.Frame();
        const double now = h_.now() - origin_;
        // Only the first sight counts: once seen, a condition is not asked again. One that held
        // from the start gets the time of the first frame.
        for (Event& e : events_)
            if (e.seen < 0 && e.happened()) e.seen = now;
        // The first frame also collects clips started since the last look before it, such as the
        // drop sound of a Put, and gives them its own time.
        for (const std::string& path : h_.SoundsPlayed()) sounds_[ClipName(path)].push_back(now);
        if (each) each();
    }
}

void Timeline::CheckEvents(double early, double late) const {
    for (const Event& e : events_) {
        SCOPED_TRACE(e.what);
        if (e.seen < 0) {
            ADD_FAILURE() << "never happened";
            continue;
        }
        // The 1e-9 keeps floating-point error in the summed times from failing an event that lies
        // exactly on the limit.
        EXPECT_GE(e.seen, e.at - early - 1e-9);
        EXPECT_LE(e.seen, e.at + late + 1e-9);
    }
}

void Timeline::CheckSounds(const std::map<std::string, double>& expected, bool muted, double tolerance,
                           bool others) const {
    // Muted, `expected` plays no part, so a test can pass the same table for both runs.
    if (muted) {
        for (const auto& [clip, at] : sounds_)
            ADD_FAILURE() << "\"" << clip << "\" played with the sound off";
        return;
    }
    for (const auto& [clip, at] : expected) {
        SCOPED_TRACE(clip);
        auto it = sounds_.find(clip);
        // A clip started twice fails even if one start was on time; its time is checked only when
        // there is exactly one.
        if (it == sounds_.end() || it->second.size() != 1) {
            ADD_FAILURE() << "started " << (it == sounds_.end() ? 0 : it->second.size())
                          << " times, not once";
            continue;
        }
        EXPECT_NEAR(it->second[0], at, tolerance);
    }
    if (!others)
        for (const auto& [clip, at] : sounds_)
            if (!expected.count(clip)) ADD_FAILURE() << "\"" << clip << "\" nobody asked for";
}

// Compares by text, so an equal name from another literal matches. The first event of that name
// answers, and -1 stands both for one not seen yet and for an unknown name.
double Timeline::seen(const char* what) const {
    for (const Event& e : events_)
        if (e.what == what) return e.seen;
    return -1;
}

}  // namespace support
