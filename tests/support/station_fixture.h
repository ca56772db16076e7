#pragma once

// What every station test does, written once. A test derives from StationTestOf<its controller>
// (and testing::WithParamInterface<bool> for a run loud and muted):
//
//   struct MyStation : support::StationTestOf<game::BoilingWaterScene> {};
//   TEST_F(MyStation, Something) {
//       Open("Boiling Water Scene", muted, 0.6);   // sound on/off, wait out the opening fade
//       Tap("Power Button");
//       const double at = Put("Water Jug", "Sauce Pan", [&] { return Station().addingIng(); });
//       support::Timeline t(h, at);
//       t.Expect("pan full", [&] { return ...; }, 5.15);
//       t.RunUntil(6);
//       t.CheckEvents(2 * kStep, 2 * kStep);
//       t.CheckSounds({{"water_pour", 1.65}}, muted, 2 * kStep);
//   }
//   INSTANTIATE_TEST_SUITE_P(Sound, MyRun, support::LoudAndMuted(), support::SoundName);
//
// Every harness starts a fresh world, and the game-wide state (finished dishes, the next
// scene, the ad flag) is reset with it, so nothing leaks from one test into the next.
// Operations that cannot be done (no such object) add a failure that names the object.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/drive/driver.h"
#include "tests/support/harness.h"

namespace engine {
class Button;
}
namespace game {
class Help;
class Item;
}

namespace support {

// A clip path as tests name it: its asset name, every voice-over as "voice over".
std::string ClipName(const std::string& path);

// Writes a copy of the game's scene file `scene` into `dir` as "`as`.json", with the first
// value of `"field"` replaced by the JSON text `value` ("null", "[]"): a scene to try what
// the loader says of it. False, with a failure, when there is no such field in the file.
bool WriteSceneVariant(const std::string& scene, const std::string& field, const std::string& value,
                       const std::string& dir, const std::string& as);

// WriteSceneVariant into a folder of its own, which goes when this does; a harness made with
// Options() finds the copy by the name `as`.
struct SceneVariantFolder {
    SceneVariantFolder(const std::string& scene, const std::string& field, const std::string& value,
                       const std::string& as);
    ~SceneVariantFolder();
    SceneVariantFolder(const SceneVariantFolder&) = delete;
    SceneVariantFolder& operator=(const SceneVariantFolder&) = delete;
    engine::DriveOptions Options() const;

    std::string dir;
    bool written = false;
};

inline auto LoudAndMuted() {
    return testing::Values(false, true);
}
inline std::string SoundName(const testing::TestParamInfo<bool>& info) {
    return info.param ? "Muted" : "Loud";
}

// One of the scenes a station shared by two dishes opens in, and where its next button leads.
struct SceneVariant {
    const char* scene;
    const char* next;
};
void PrintTo(const SceneVariant& v, std::ostream* os);
// Every variant, loud and muted:
//   INSTANTIATE_TEST_SUITE_P(BothDishes, X, support::VariantsLoudAndMuted(kVariants),
//   support::VariantSoundName);
template <size_t N>
auto VariantsLoudAndMuted(const SceneVariant (&variants)[N]) {
    return testing::Combine(testing::ValuesIn(variants), LoudAndMuted());
}
std::string VariantSoundName(const testing::TestParamInfo<std::tuple<SceneVariant, bool>>& info);

// A prop of a station, for the checks every station with props runs: one row each of the
// tables in tests/game/stations/common/station_props_test.cpp.
struct PropCase {
    const char* scene;
    const char* item;
    const char* target;
    const char* tapFirst = nullptr;  // what the player taps before the prop is offered
    bool hintAgain = true;           // a drop away brings the hint back
    double watch = 6;                // how long a take's work is watched
};
void PrintTo(const PropCase& c, std::ostream* os);

class StationTest : public testing::Test {
protected:
    static constexpr double kStep = engine::Driver::kStep;
    static constexpr float kTol = 0.01f;

    // Loads `scene` with the sound effects on or off, waits `settle` seconds, and forgets
    // the sounds so far; `since()` counts from the end of the wait.
    void Open(const std::string& scene, bool muted = false, double settle = 0);
    bool muted() const { return muted_; }
    double since() const { return h.now() - t0; }
    // Steps to the harness time `t` (a moment kept from `h.now()` plus some seconds).
    void AdvanceTo(double t) { h.Advance(t - h.now()); }

    engine::GameObject* Find(const std::string& name) { return h.Find(name); }
    // The named object's Item, or its Button, or the stove's power button; the test cannot go
    // on without them (a throw the framework reports names what is missing).
    game::Item& ItemOf(const std::string& name);
    engine::Button& ButtonOf(const std::string& name);
    engine::Button& PowerButton() { return ButtonOf("Power Button"); }
    // The alpha of the object's image.
    float Alpha(engine::GameObject* go);
    float Alpha(const std::string& name) { return Alpha(h.Find(name)); }
    // The path of the sprite on the named object's image; empty (and a failure) without one.
    std::string SpriteOf(const std::string& name);

    // Press and release on the object's centre; false (and a failure) when it cannot be.
    bool Tap(const std::string& name);
    void PressOn(const std::string& name);
    bool Drag(const std::string& from, const std::string& to, double seconds = 0.4);
    // Presses on `item` and moves it towards `target`'s centre a frame at a time, still held,
    // until `taken` holds (or `within` more seconds pass on the spot); the time it did, or
    // -1 (the caller decides whether that is a failure). Let go with `release`.
    double CarryOnto(const std::string& item, const std::string& target, const std::function<bool()>& taken,
                     bool release = false, double within = 0.5);
    // The pointer pressed on `item` and held; MoveTo then moves it on a frame at a time to the
    // screen point of a world position, until `done` holds (whether it did). For a prop touched
    // by one part of it (a spatula's blade), aimed by where the finger holds it.
    void Grab(const std::string& item);
    bool MoveTo(const engine::Vec3& world, const std::function<bool()>& done = [] { return false; });
    engine::Vec2 finger;
    // Waits until `item` can be picked, then carries it onto `target` and lets go; the time
    // `taken` held, or -1 with a failure.
    double Put(const std::string& item, const std::string& target, const std::function<bool()>& taken,
               double within = 10);
    // The held `item` reported over `target` once more, as a second overlap would be.
    void TouchAgain(const std::string& item, const std::string& target);
    // Picks `item` up and carries it to an empty spot, still held.
    void HoldAway(const std::string& item, float x = 1000, float y = 600);
    // The same, and lets go.
    void DropAway(const std::string& item, float x = 1000, float y = 600);

    // Clips started since the previous look, counted by ClipName.
    std::map<std::string, int> Played();
    // Each clip started since the previous look, in the given order (others between).
    bool Heard(const std::vector<std::string>& clips);
    // The clips started since the previous look are `expected`; nothing at all when muted.
    void ExpectPlayed(std::map<std::string, int> expected);

    // The hint hand ("Help"): whether a hint runs, whether the hand shows, where it goes.
    game::Help& Hint();
    bool HintShown();
    engine::Vec3 HintPoint(const char* field);  // "helpStartPos", "helpEndPos"

    static void ExpectNear(engine::Vec3 a, engine::Vec3 b, float tolerance = kTol);

    // Opens the case's scene (after its opening fade), taps what comes first and waits until
    // the prop is offered and its hint has had its delay.
    void OpenWithPropOffered(const PropCase& c);
    // Let go away from every target: the drop sound once, home at its parent and place, still
    // to be picked, (`hintAgain`) the hint back a second later, and nothing taken for `watch`.
    void ExpectDroppedAwayGoesHome(const PropCase& c);
    // A second touch of the target while the take's work runs changes nothing: the clips heard
    // and where the prop goes are as without it.
    void ExpectSecondTouchChangesNothing(const PropCase& c);

    Harness h;
    double t0 = 0;

private:
    bool muted_ = false;
};

// The same with the station's controller, the component on "SceneManager", at hand.
template <typename T>
class StationTestOf : public StationTest {
protected:
    T& Station() {
        engine::GameObject* go = h.Find("SceneManager");
        T* station = go ? go->GetComponent<T>() : nullptr;
        if (!station) throw std::runtime_error("no station controller on \"SceneManager\"");
        return *station;
    }
};


// When each awaited event first happens and when each clip starts, stepped frame by frame
// from `origin` (a Harness time).
class Timeline {
public:
    Timeline(Harness& h, double origin) : h_(h), origin_(origin) {}

    void Expect(const char* what, std::function<bool()> happened, double at);
    // Steps frames until `t` seconds after the origin; `each` runs after every frame.
    void RunUntil(double t, const std::function<void()>& each = {});
    // Every event seen, none earlier than `early` nor later than `late` around its time.
    void CheckEvents(double early, double late) const;
    // Each clip of `expected` started once, near its time; none other unless `others`.
    // Muted: nothing started at all.
    void CheckSounds(const std::map<std::string, double>& expected, bool muted, double tolerance,
                     bool others = false) const;
    double seen(const char* what) const;
    const std::map<std::string, std::vector<double>>& sounds() const { return sounds_; }

private:
    struct Event {
        std::string what;
        std::function<bool()> happened;
        double at;
        double seen = -1;
    };
    Harness& h_;
    double origin_;
    std::vector<Event> events_;
    std::map<std::string, std::vector<double>> sounds_;
};

}  // namespace support
