/*
 * Sets the engine's shared state up for one game without a window, then turns object names into
 * screen points, pointer events and answers. Actions on objects find their point through
 * ScreenPointOf, then use Press, Move and Release, which each queue one pointer event and step one
 * frame. Checks step nothing: they look the object up afresh through Find and return what they saw
 * beside the verdict. The two sound checks share a mark into the sound log, so one that consumes
 * changes what the next one hears. The world, settings and screen are global to the process, so
 * the constructor prepares them before a scene can load.
 */
#include "engine/drive/driver.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/sound_log.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/core/game_flags.h"
#include "engine/platform/application.h"
#include "engine/platform/asset_paths.h"
#include "engine/platform/capture.h"
#include "engine/platform/notice.h"
#include "engine/platform/locale.h"
#include "engine/platform/pointer.h"
#include "engine/platform/prefs.h"
#include "engine/platform/screen.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/field_text.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/mobile_ads.h"
#include "engine/ui/image.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/stage.h"

#ifndef PLATTERLY_ASSETS_DIR
// A relative fallback for a build that defines no folder; a non-empty options.assetsDir wins over
// either.
#define PLATTERLY_ASSETS_DIR "assets"
#endif

namespace engine {

namespace {

// A game that loses focus goes quiet with it.
const bool kPauseAudio = (World::AddPauseHook([](bool paused) { Audio::PauseAll(paused); }), true);

std::vector<Driver::DumpHook>& DumpHooks() {
    // The list lives inside the function so that it exists at the first call. media_bridges.cpp
    // adds its hook during static initialisation, whose order between source files is not fixed,
    // so a plain global could be filled before it was constructed.
    static std::vector<Driver::DumpHook> hooks;
    return hooks;
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Splits at the first slash: "Canvas/Stove/Power Button" looks for "Stove/Power Button" under a
// root named "Canvas". The path must hold a slash, which Find checks first.
GameObject* FindByPath(const std::string& path) {
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    std::string rest = path.substr(slash + 1);
    GameObject* found = nullptr;
    World::ForEachRoot([&](GameObject* root) {
        // Returning true goes on to the next root. Roots may share a name, so a root without the
        // rest of the path does not end the search either.
        if (root->name() != first) return true;
        if (Transform* t = root->transform()->Find(rest)) found = t->gameObject();
        return found == nullptr;
    });
    return found;
}

GameObject* FindByName(const std::string& name, bool activeOnly) {
    GameObject* found = nullptr;
    World::ForEachRoot([&](GameObject* root) {
        root->Visit(true, [&](const GameObject* go) {
            if (go->name() == name && (!activeOnly || go->activeInHierarchy()))
                found = const_cast<GameObject*>(go);
            // Stopping at the first match matters in both walks: going on would let a later object
            // of the same name replace it.
            return found == nullptr;
        });
        return found == nullptr;
    });
    return found;
}

// Four places are all a reader needs. JSON has no infinity or NaN, and a broken transform
// may well hold one: those are written as the text "inf", "-inf" and "nan".
nlohmann::ordered_json Number(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // Values that would round to zero are caught first, so -0.00003 is written as 0.0 and not as
    // -0.0.
    if (std::fabs(v) < 5e-5f) return 0.0;
    // The sum is done in double: 1.23456 becomes 12345.6, then 12346, then 1.2346, without the
    // long tail a float shows when widened.
    return std::round(v * 10000.0) / 10000.0;
}

std::string Num(float v) {
    // Dumping a JSON string would put quotes round it, so "inf" and "nan" are taken out as bare
    // text.
    const auto n = Number(v);
    return n.is_string() ? n.get<std::string>() : n.dump();
}

std::string Vec(Vec2 v) {
    return Str("(", Num(v.x), ", ", Num(v.y), ")");
}

// Builds the object and, by recursion, its whole subtree. The ordered JSON type keeps keys in the
// order they are set here, so two dumps can be compared line by line.
nlohmann::ordered_json DumpObject(GameObject* go) {
    nlohmann::ordered_json j;
    Transform* t = go->transform();
    auto vec3 = [](Vec3 v) { return nlohmann::ordered_json::array({Number(v.x), Number(v.y), Number(v.z)}); };
    j["name"] = go->name();
    j["active"] = go->activeSelf();
    // Written only when false. An object may read active true and still be off because of a
    // parent, and this key is what shows it.
    if (!go->activeInHierarchy()) j["activeInHierarchy"] = false;
    // This is the world position, the one ScreenPointOf projects, while the rotation and scale
    // below are the object's own, relative to its parent.
    j["position"] = vec3(t->position());
    if (t->isRect()) {
        auto vec2 = [](Vec2 v) { return nlohmann::ordered_json::array({Number(v.x), Number(v.y)}); };
        j["anchoredPosition"] = vec2(t->anchoredPosition());
        j["sizeDelta"] = vec2(t->sizeDelta());
    }
    j["rotation"] = vec3(t->localEulerAngles());
    j["scale"] = vec3(t->localScale());
    std::vector<std::pair<std::string, std::string>> extra;
    for (auto& hook : DumpHooks()) hook(go, extra);
    // Hook values are text, so an alpha reaches the JSON as a string and not as a number. A hook
    // that reuses a key set above replaces its value.
    for (auto& [key, value] : extra) j[key] = value;
    if (!go->children().empty()) {
        auto kids = nlohmann::ordered_json::array();
        for (const auto& c : go->children()) kids.push_back(DumpObject(c.get()));
        j["children"] = std::move(kids);
    }
    return j;
}

}  // namespace

// Prepares everything but loads no scene; Start or LoadScene does that once the settings, folders
// and seed are in place.
Driver::Driver(const DriveOptions& options) : options_(options) {
    World::Reset();
    Pointer::Clear();
    Screen::SetSize(options.width, options.height);
    // A headless game checks and records the links it opens but starts no browser; the window turns it off.
    Application::SetDryRun(true);
    // Nor does it get ads unless a play or a test asks for them ("ads fill on"); the window
    // takes the fill from the settings.
    MobileAds::SetFill(false);
    // Emptied to agree with soundMark_, which starts at 0 and counts clips from the start of this
    // log.
    SoundLog::Reset();
    // Seeded before any scene loads, so random draws made while a scene wakes repeat from run to
    // run with the same seed.
    Random::InitState(options.seed);
    Locale::SetOverride(options.locale);
    std::string prefsDir = options.prefsDir.empty() ? Prefs::DefaultFolder() : options.prefsDir;
    // The file must go before Prefs::Open reads the folder. With prefsDir empty this is the
    // default folder, so the stored settings there are the ones removed. A failed removal is
    // ignored and does not throw.
    if (options.freshPrefs) {
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(prefsDir) / "prefs.json", ec);
    }
    Prefs::Open(prefsDir);
    const std::string assets = options.assetsDir.empty() ? PLATTERLY_ASSETS_DIR : options.assetsDir;
    AssetPaths::SetRoot(assets);
    AssetPaths::SetExtraRoots(options.assetDirs);
    SceneManager::Configure(assets, options.sceneDirs);
    // Headless frames are drawn only when a shot or a screen capture reads them.
    if (!Renderer::ready()) {
        std::string why;
        // Only a warning, since the driver carries on without a screen; Shot reports the lack of a
        // frame when one is asked for.
        if (!Renderer::InitHeadless(why)) Log::Warning(Str("no headless screen: ", why));
    }
}

Driver::~Driver() {
    // The world is reset while the settings are still open, so code that runs during the teardown
    // can still reach them.
    World::Reset();
    Prefs::Close();
}

bool Driver::Start(std::string& why) {
    if (SceneManager::sceneCountInBuildSettings() == 0) {
        why = "the build list has no scenes to start from";
        return false;
    }
    return LoadScene(SceneManager::SceneNameAt(0), why);
}

bool Driver::LoadScene(const std::string& name, std::string& why) {
    // Asked first so that a misspelt name gets its own message, apart from a scene that exists but
    // fails to load.
    if (!SceneManager::SceneExists(name)) {
        why = Str("no scene named ", Quoted(name));
        return false;
    }
    if (!SceneManager::LoadSceneNow(name)) {
        why = Str("scene ", Quoted(name), " did not load (see the log)");
        return false;
    }
    return true;
}

void Driver::StepFrame() {
    World::Step(kStep);
}

void Driver::Advance(double seconds) {
    // Half a second is 30 frames. 0.01 s is 0.6 of a frame and rounds up to one, while 0.005 s is
    // 0.3 and steps nothing.
    const long frames = std::lround(seconds / kStep);
    for (long i = 0; i < frames; ++i) StepFrame();
}

bool Driver::AdvanceUntil(const std::function<bool()>& condition, double within) {
    // The extra half step keeps rounding in the clock from deciding the frame count. For 0.5 s,
    // frame 30 stands at about 0.5, short of the end at 0.508, so a 31st frame is stepped and
    // tested before giving up.
    const double end = now() + within + kStep / 2;
    // Tested before the time limit, so a condition that already holds costs no frame and the last
    // frame stepped still counts.
    while (!condition()) {
        if (now() >= end) return false;
        StepFrame();
    }
    return true;
}

double Driver::now() const {
    return Time::unscaledTimeExact();
}

void Driver::Pause() {
    World::SetPaused(true);
}
void Driver::Resume() {
    World::SetPaused(false);
}

bool Driver::Press(float x, float y) {
    if (!Screen::Contains({x, y})) return false;
    // Kept only for accepted points: Release lifts the finger here, and MoveTo measures a carried
    // part's offset from here.
    pointerX_ = x;
    pointerY_ = y;
    pointerDown_ = true;
    Pointer::Push({PointerEvent::Kind::Down, {x, y}, 0});
    StepFrame();
    return true;
}

bool Driver::Move(float x, float y) {
    if (!Screen::Contains({x, y})) return false;
    pointerX_ = x;
    pointerY_ = y;
    Pointer::Push({PointerEvent::Kind::Move, {x, y}, 0});
    StepFrame();
    return true;
}

void Driver::Release() {
    pointerDown_ = false;
    Pointer::Push({PointerEvent::Kind::Up, {pointerX_, pointerY_}, 0});
    StepFrame();
}

bool Driver::Shot(const std::string& file, std::string& why) {
    std::shared_ptr<Texture> frame = Renderer::LastFrame();
    if (!frame) {
        why = "no screen to take a shot of";
        return false;
    }
    std::filesystem::path path(file);
    // An absolute path is used as it stands and ignores the shots folder.
    if (path.is_relative()) path = std::filesystem::path(options_.shotsDir) / path;
    std::error_code ec;
    // A folder that cannot be made is not reported here; the result comes from WritePng.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return Capture::WritePng(*frame, path.string(), why);
}

bool Driver::ScreenPointOf(const std::string& object, float& x, float& y, std::string& why) {
    GameObject* go = Find(object);
    if (!go) {
        why = Str("no object ", Quoted(object));
        return false;
    }
    Transform* t = go->transform();
    Vec3 centre = t->position();
    if (t->isRect()) {
        auto corners = t->GetWorldCorners();
        // A rect's position need not be its middle. The mean of the four corners is, even when the
        // rect is turned or scaled.
        centre = (corners[0] + corners[1] + corners[2] + corners[3]) / 4;
    }
    Vec2 screen = Camera::WorldToScreenPoint(centre);
    // Filled in even when the point lies off the screen, because ReachablePointOf quotes it in its
    // message.
    x = screen.x;
    y = screen.y;
    return true;
}

bool Driver::ReachablePointOf(const std::string& object, float& x, float& y, std::string& why) {
    if (!ScreenPointOf(object, x, y, why)) return false;
    if (Screen::Contains({x, y})) return true;
    why = Str(Quoted(object), " is off the screen: its centre is at ", Vec({x, y}), " on a ", Screen::width(),
              " x ", Screen::height(), " screen");
    return false;
}

bool Driver::Tap(const std::string& object, std::string& why) {
    float x = 0, y = 0;
    if (!ReachablePointOf(object, x, y, why)) return false;
    // The result needs no look, as the point was just found to be on the screen. A tap takes two
    // frames, one down and one up.
    Press(x, y);
    Release();
    return true;
}

bool Driver::PressOn(const std::string& object, std::string& why) {
    float x = 0, y = 0;
    if (!ReachablePointOf(object, x, y, why)) return false;
    return Press(x, y);
}

bool Driver::MoveTo(const std::string& target, const std::string& part, std::string& why) {
    float x = 0, y = 0;
    // The target itself may lie off the screen here; only the finger's final point has to be on
    // it, and Move checks that.
    if (!ScreenPointOf(target, x, y, why)) return false;
    if (!part.empty()) {
        float px = 0, py = 0;
        if (!ScreenPointOf(part, px, py, why)) return false;
        // Adds the finger's offset from the part. With the finger at (100, 100), the part at (130,
        // 90) and the target at (400, 300), the finger goes to (370, 310). The part then lands on
        // the target if it follows the finger one to one.
        x += pointerX_ - px;
        y += pointerY_ - py;
    }
    if (Move(x, y)) return true;
    why = Str(part.empty() ? Quoted(target) : Str(Quoted(part), " over ", Quoted(target)),
              " is off the screen: the finger would be at ", Vec({x, y}), " on a ", Screen::width(), " x ",
              Screen::height(), " screen");
    return false;
}

bool Driver::Drag(const std::string& from, const std::string& to, double seconds, std::string& why) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Both ends are checked before the press, so a refused drag never leaves the finger down. They
    // are also fixed here: a target that moves during the drag is not followed.
    if (!ReachablePointOf(from, x0, y0, why) || !ReachablePointOf(to, x1, y1, why)) return false;
    Press(x0, y0);
    // At least one step, so a drag of 0 seconds still reaches its end.
    const int steps = std::max(1, int(std::lround(seconds / kStep)));
    for (int i = 1; i <= steps; ++i) {
        const float f = float(i) / float(steps);
        // A straight line between two points on the screen stays on it, so the result is not
        // looked at. On the last step f is exactly 1.
        Move(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f);
    }
    Release();
    return true;
}

GameObject* Driver::Find(const std::string& nameOrPath) {
    // Any slash makes it a path, so an object with a slash in its own name cannot be found by
    // name. A path also gives active objects no preference.
    if (nameOrPath.find('/') != std::string::npos) return FindByPath(nameOrPath);
    if (GameObject* go = FindByName(nameOrPath, true)) return go;
    return FindByName(nameOrPath, false);
}

Check Driver::Active(const std::string& object) const {
    GameObject* go = Find(object);
    // A missing object and an inactive one both answer false, and only the text tells them apart.
    // A caller that negates this check accepts both.
    if (!go) return {false, Str("no object ", Quoted(object))};
    return {go->activeInHierarchy(), go->activeInHierarchy() ? "active" : "inactive"};
}

Check Driver::Exists(const std::string& object) const {
    GameObject* go = Find(object);
    return {go != nullptr, go ? Str(Quoted(go->Path()), " exists") : Str("no object ", Quoted(object))};
}

Check Driver::SceneIs(const std::string& name) const {
    const std::string& active = SceneManager::activeSceneName();
    return {active == name, Str("the active scene is ", Quoted(active))};
}

namespace {
std::string ListClips(const std::vector<std::string>& clips) {
    if (clips.empty()) return "no clip started";
    std::string out = "started:";
    for (const auto& c : clips) out += " " + c;
    return out;
}
}  // namespace

Check Driver::SoundStarted(const std::string& clip, bool consume) {
    auto since = SoundLog::Since(soundMark_);
    bool holds = false;
    for (const auto& c : since) holds = holds || SoundLog::Matches(c, clip);
    // Moves past every clip heard, whether or not one matched. If "click" and "bell" both started,
    // a consuming check for "click" leaves "bell" out of the next check's sight.
    if (consume) soundMark_ = SoundLog::count();
    return {holds, ListClips(since)};
}

Check Driver::Silent(bool consume) {
    auto since = SoundLog::Since(soundMark_);
    if (consume) soundMark_ = SoundLog::count();
    return {since.empty(), ListClips(since)};
}

Check Driver::PrefsReads(const std::string& key, const std::string& value) const {
    std::string text;
    char kind = 's';
    if (!Prefs::ReadAsText(key, text, kind)) return {false, Str(Quoted(key), " is not stored")};
    bool holds = text == value;
    // Text is compared first. A stored float gets a second chance by value, so that "0.50" matches
    // a stored "0.5".
    if (!holds && kind == 'f') {
        char* end = nullptr;
        float wanted = std::strtof(value.c_str(), &end);
        // strtof, not stof: a stored value too small for a normal float is still a value.
        holds = end && *end == '\0' && end != value.c_str() &&
                std::fabs(wanted - std::strtof(text.c_str(), nullptr)) < 1e-4f;
    }
    return {holds, Str(Quoted(key), " reads ", text)};
}

Check Driver::NoticeShows(const std::string& text) const {
    std::string showing;
    float alpha = 0;
    if (!Notice::Current(showing, alpha)) return {false, "no notice"};
    return {showing == text, Str("the notice ", Quoted(showing))};
}

Check Driver::Flag(const std::string& name, std::string& wrong) const {
    bool value = false;
    // An unknown name is reported through wrong, so a misspelling does not pass for a flag that is
    // not set. Otherwise wrong is left untouched, so the caller should hand it in empty.
    if (!GameFlags::Read(name, value)) {
        wrong = Str("no game flag named ", Quoted(name));
        return {};
    }
    return {value, value ? "set" : "not set"};
}

Check Driver::FieldReads(const std::string& object, const std::string& typeDotField, const std::string& value,
                         std::string& wrong) const {
    GameObject* go = Find(object);
    // A missing object is a plain failed check, not a wrong question, since it may appear in a
    // later frame.
    if (!go) return {false, Str("no object ", Quoted(object))};
    Component* c = nullptr;
    const FieldInfo* f = nullptr;
    std::string why;
    // Every component's own switch reads like a field, as scene files write it.
    if (typeDotField.ends_with(".enabled")) {
        // Cuts the 8 characters of ".enabled", so "Image.enabled" leaves "Image".
        const std::string typeName = typeDotField.substr(0, typeDotField.size() - 8);
        const TypeDescriptor* type = TypeDescriptor::Find(typeName);
        // A type with a field of its own called enabled, or an unknown type name, falls through to
        // the general lookup below, which also words the error.
        if (type && !type->FindField("enabled")) {
            c = go->GetComponent(*type);
            if (!c) return {false, Str(Quoted(object), " has no ", typeName)};
            const std::string reads = c->enabled() ? "true" : "false";
            // Without this, a value such as "1" would simply fail to match and hide the mistake in
            // the question.
            if (value != "true" && value != "false") {
                wrong = Str(typeDotField, " is true or false, not ", Quoted(value));
                return {};
            }
            return {reads == value, Str(typeDotField, " reads ", reads)};
        }
    }
    if (!FindField(go, typeDotField, c, f, why)) {
        wrong = why;
        return {};
    }
    bool holds = FieldMatches(c, *f, value, why);
    return {holds, Str(typeDotField, " reads ", FieldToText(c, *f), why.empty() ? "" : " (" + why + ")")};
}

Check Driver::SpriteShows(const std::string& object, const std::string& name) const {
    GameObject* go = Find(object);
    if (!go) return {false, Str("no object ", Quoted(object))};
    auto* image = go->GetComponent<Image>();
    if (!image) return {false, Str(Quoted(object), " has no image")};
    const std::string& path = image->sprite.path();
    // The slash put before the name makes it match whole path parts: "a/stove/knob.png" is matched
    // by "knob.png" and "stove/knob.png" but not by "nob.png".
    const bool shows = path == name || (path.size() > name.size() && path.ends_with("/" + name));
    return {shows, Str(Quoted(object), " shows ", path.empty() ? "no sprite" : Quoted(path))};
}

Check Driver::AnchoredAt(const std::string& object, float x, float y, float tolerance) const {
    GameObject* go = Find(object);
    if (!go) return {false, Str("no object ", Quoted(object))};
    Transform* t = go->transform();
    // Both readings are relative to the parent and are not screen pixels.
    Vec2 at = t->isRect() ? t->anchoredPosition() : t->localPosition().xy();
    // The tolerance applies to each axis by itself, limits included. A NaN position fails, as no
    // comparison with NaN holds.
    bool holds = std::fabs(at.x - x) <= tolerance && std::fabs(at.y - y) <= tolerance;
    return {holds, Str(Quoted(object), " is at ", Vec(at))};
}

Check Driver::TurnedBy(const std::string& object, float degrees, float tolerance) const {
    GameObject* go = Find(object);
    if (!go) return {false, Str("no object ", Quoted(object))};
    const float z = go->transform()->localEulerAngles().z;
    // The same turn however many times round.
    const float off = std::remainder(z - degrees, 360.0f);
    // The difference was brought into -180 to 180: a turn of 350 against a wanted -10 differs by
    // 360, which leaves 0.
    return {std::fabs(off) <= tolerance, Str(Quoted(object), " is turned by ", z)};
}

Check Driver::ScaledBy(const std::string& object, float scale, float tolerance) const {
    GameObject* go = Find(object);
    if (!go) return {false, Str("no object ", Quoted(object))};
    const Vec3 s = go->transform()->localScale();
    // Depth is not compared, and the sign counts: a mirrored object with x at -1 does not match a
    // scale of 1.
    const bool holds = std::fabs(s.x - scale) <= tolerance && std::fabs(s.y - scale) <= tolerance;
    return {holds, Str(Quoted(object), " is scaled by ", s.x, " x ", s.y)};
}

namespace {
std::string BoundsText(const GameObject* go) {
    Vec2 lo, hi;
    if (!Stage::ScreenBounds(go, lo, hi)) return Str(Quoted(go->name()), " shows nothing");
    return Str(Quoted(go->name()), " spans ", Vec(lo), " to ", Vec(hi), " on a ", Screen::width(), " x ",
               Screen::height(), " screen");
}
}  // namespace

Check Driver::WhollyOnScreen(const std::string& object) const {
    GameObject* go = Find(object);
    if (!go) return {false, Str("no object ", Quoted(object))};
    return {Stage::WhollyOnScreen(go), BoundsText(go)};
}

Check Driver::WhollyOffScreen(const std::string& object) const {
    GameObject* go = Find(object);
    if (!go) return {false, Str("no object ", Quoted(object))};
    return {Stage::WhollyOffScreen(go), BoundsText(go)};
}

Check Driver::InReach() const {
    std::vector<std::string> cut;
    int seen = 0;
    World::ForEachRoot([&](GameObject* root) {
        root->Visit(false, [&](const GameObject* go) {
            bool touchable = false;
            for (const auto& c : go->components()) {
                // A handler that is switched off does not make its object touchable.
                if (!c->enabled()) continue;
                Component* p = c.get();
                // The handler types are separate bases beside the component's own, so only a
                // dynamic cast can cross to them. An object with none but DragHandler or
                // PointerUpHandler is not counted.
                touchable = touchable || dynamic_cast<PointerDownHandler*>(p) || dynamic_cast<PointerClickHandler*>(p) ||
                            dynamic_cast<BeginDragHandler*>(p);
            }
            // Returning true here and below passes over this object but keeps the walk going, so
            // the answer can name each one that is cut.
            if (!touchable || !CanvasGroup::AllowsInteraction(go)) return true;
            Vec2 lo, hi;
            if (!Stage::ScreenBounds(go, lo, hi)) return true;
            ++seen;
            // On a screen 1280 wide, a button spanning 1250 to 1310 is cut, while one waiting at
            // 1400 to 1450 is wholly off and passes.
            if (Stage::WhollyOnScreen(go) || Stage::WhollyOffScreen(go)) return true;
            cut.push_back(BoundsText(go));
            return true;
        });
        return true;
    });
    if (cut.empty()) return {true, Str(seen, " in reach")};
    std::string saw;
    for (const auto& c : cut) saw += (saw.empty() ? "" : "; ") + c;
    return {false, saw};
}

Check Driver::Overlap(const std::string& a, const std::string& b) const {
    GameObject* ga = Find(a);
    GameObject* gb = Find(b);
    // Names the first object that is missing, so when both are, the message speaks of a.
    if (!ga || !gb) return {false, Str("no object ", Quoted(ga ? b : a))};
    Vec2 alo, ahi, blo, bhi;
    if (!Stage::ScreenBounds(ga, alo, ahi) || !Stage::ScreenBounds(gb, blo, bhi))
        return {false, Str(BoundsText(ga), "; ", BoundsText(gb))};
    // Strict comparisons, so spans of 0 to 100 and 100 to 200 only touch and do not overlap. These
    // are upright boxes, so two turned pictures may count although their drawn shapes do not meet.
    const bool holds = alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
    return {holds, Str(BoundsText(ga), "; ", BoundsText(gb))};
}

bool Driver::Dump(const std::string& object, std::string& out) const {
    if (!object.empty()) {
        GameObject* go = Find(object);
        if (!go) return false;
        // The replace handler puts a substitute character for bytes that are not valid UTF-8; the
        // default would throw on such a name.
        out = DumpObject(go).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        return true;
    }
    auto roots = nlohmann::ordered_json::array();
    World::ForEachRoot([&](GameObject* root) {
        roots.push_back(DumpObject(root));
        return true;
    });
    nlohmann::ordered_json j;
    j["scene"] = SceneManager::activeSceneName();
    j["objects"] = std::move(roots);
    out = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    return true;
}

void Driver::AddDumpHook(DumpHook hook) {
    // Hooks belong to the process and not to one Driver. They run in the order added, nothing here
    // removes them, and one added twice runs twice.
    DumpHooks().push_back(std::move(hook));
}

}  // namespace engine
