#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class GameObject;

struct DriveOptions {
    std::string assetsDir;               // empty: the build's default assets folder
    std::vector<std::string> sceneDirs;  // more folders to find scene files in (a test's own scenes)
    std::vector<std::string> assetDirs;  // more folders to find assets in, after the game's (a test's own pictures)
    std::string prefsDir;                // empty: the user's data folder
    bool freshPrefs = false;             // start from no stored settings
    uint64_t seed = 1;
    std::string shotsDir = ".";  // where `shot` writes its pictures
    int width = 1280;
    int height = 720;
    // The system's locale as the game sees it. A headless game speaks English unless told
    // otherwise, so a play reads the same on every machine; empty asks the system (the window).
    std::string locale = "en";
};

// The answer to a question a play or a test asks of the running game.
struct Check {
    bool holds = false;
    std::string saw;  // what the game showed instead, for a failure message
};

// The headless game as a player drives it: boots a fresh world, loads scenes, advances the
// simulated clock on the fixed step and answers questions about what is on the screen.
// Play scripts and C++ tests both go through it.
class Driver {
public:
    static constexpr double kStep = 1.0 / 60.0;

    explicit Driver(const DriveOptions& options);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Boots as the game starts: the first scene of the build list.
    bool Start(std::string& why);
    bool LoadScene(const std::string& name, std::string& why);

    void StepFrame();
    // Whole frames, as many as fit in `seconds` (rounded to the nearest frame).
    void Advance(double seconds);
    // Steps until `condition` holds; false when `within` seconds pass first.
    bool AdvanceUntil(const std::function<bool()>& condition, double within);
    // Unscaled simulated time since boot.
    double now() const;

    void Pause();
    void Resume();

    // The pointer as a finger moves it, in screen pixels from the bottom left; each call
    // steps one frame so the event system sees every event in its own frame. A pixel off the
    // screen is out of a finger's reach: false, and nothing happens.
    bool Press(float x, float y);
    bool Move(float x, float y);
    void Release();
    // Press and release at the centre of the object on screen; false when it is missing or its
    // centre is off the screen.
    bool Tap(const std::string& object, std::string& why);
    // Press on `from`, move to the centre of `to` in frame steps over `seconds`, release; false
    // as for a tap, of either end.
    bool Drag(const std::string& from, const std::string& to, double seconds, std::string& why);
    // Press at the centre of the object on screen; false as for a tap.
    bool PressOn(const std::string& object, std::string& why);
    // Move the pointer to the centre of `target`, or, given `part`, by as much as brings the
    // centre of `part` there: a carried thing's blade or lip, not the finger, goes onto the
    // target. False, with the pointer left where it was, when that point is off the screen.
    bool MoveTo(const std::string& target, const std::string& part, std::string& why);
    // Writes the current frame as PNG; a relative path is taken from the shots folder.
    bool Shot(const std::string& file, std::string& why);
    // Where an object's centre is on the screen: its rect's centre, or its position.
    static bool ScreenPointOf(const std::string& object, float& x, float& y, std::string& why);
    // ScreenPointOf, and false when that point is off the screen.
    static bool ReachablePointOf(const std::string& object, float& x, float& y, std::string& why);

    // By path from a root ("Canvas/Stove/Power Button") or by name: the first active
    // object of that name in hierarchy order, else the first inactive one.
    static GameObject* Find(const std::string& nameOrPath);

    Check Active(const std::string& object) const;
    Check Exists(const std::string& object) const;
    Check SceneIs(const std::string& name) const;
    // `sound` and `silent` look at the clips started since the previous sound check;
    // `consume` ends that check (an `until` consumes only when it is over).
    Check SoundStarted(const std::string& clip, bool consume);
    Check Silent(bool consume);
    Check PrefsReads(const std::string& key, const std::string& value) const;
    // The second member is the reason when the question itself is wrong (unknown flag…).
    Check Flag(const std::string& name, std::string& wrong) const;
    Check FieldReads(const std::string& object, const std::string& typeDotField, const std::string& value,
                     std::string& wrong) const;
    // The object's image shows the sprite `name`: its whole asset path or its last parts.
    Check SpriteShows(const std::string& object, const std::string& name) const;
    Check AnchoredAt(const std::string& object, float x, float y, float tolerance) const;
    // The object's own turn about Z in degrees / its own scale, x and y alike.
    Check TurnedBy(const std::string& object, float degrees, float tolerance) const;
    Check ScaledBy(const std::string& object, float scale, float tolerance) const;
    // The on-screen notice showing now reads `text`.
    Check NoticeShows(const std::string& text) const;
    // All the object shows lies on the screen / none of it does.
    Check WhollyOnScreen(const std::string& object) const;
    Check WhollyOffScreen(const std::string& object) const;
    // Nothing a finger may touch now (active, interactable objects that take the pointer) is cut
    // by the screen's edge: each lies wholly on the screen or waits wholly off it. `saw` names
    // the rest.
    Check InReach() const;
    // What the two objects show covers some of the same pixels.
    Check Overlap(const std::string& a, const std::string& b) const;

    // The subtree of `object` (the whole scene when empty) as JSON text; false when missing.
    bool Dump(const std::string& object, std::string& out) const;
    // Rooms above the core add what they know of an object to a dump (sprite, alpha).
    using DumpHook = std::function<void(GameObject*, std::vector<std::pair<std::string, std::string>>&)>;
    static void AddDumpHook(DumpHook hook);

private:
    DriveOptions options_;
    size_t soundMark_ = 0;
    float pointerX_ = 0, pointerY_ = 0;
    bool pointerDown_ = false;
};

}  // namespace engine
