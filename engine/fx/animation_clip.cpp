/*
 * Turns clip JSON files into shared, read-only AnimationClip objects, and works out which moment
 * of a clip and which sprite belong to a given time. Load looks in a cache keyed by asset path; on
 * a miss it finds and parses the file, has ClipReader check it and fill a new clip, and stores the
 * outcome whether or not that worked. Reading is strict: an unknown key, a wrong type or a
 * mismatched size ends it with one message naming the spot, and the partly filled clip is dropped.
 * Number tracks become one curve per component, sprite tracks a list of timed frames.
 */
#include "engine/fx/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/asset_paths.h"
#include "engine/scene/json_file.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Holds null for clips that failed to load, so a key being present does not mean there is a clip.
std::map<std::string, std::shared_ptr<const AnimationClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimationClip>> cache;
    return cache;
}

// The comma expression registers the hook during static initialisation; the bool exists only to
// give that call a place to run. Clips still held through a shared_ptr outlive the clearing.
[[maybe_unused]] const bool kResetHook = (World::AddResetHook([] { Cache().clear(); }), true);

// Quotes the offending JSON in an error message. Longer text is cut to 37 characters plus three
// dots, which keeps it at 40.
std::string Got(const json& j) {
    std::string s = j.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

enum class Interpolation { Linear, EaseInOut, Constant };

// Reads one clip file's JSON; the first problem ends it, named by its key.
class ClipReader {
public:
    explicit ClipReader(std::string label) : label_(std::move(label)) {}
    const std::string& error() const { return error_; }

    bool Read(const json& doc, AnimationClip& clip) {
        if (!doc.is_object()) return Fail("", Str("expects { \"tracks\": [ ... ] }, got ", Got(doc)));
        // Refusing unknown keys means a misspelled "wrapMode" is reported instead of silently
        // leaving the default in force.
        for (const auto& [key, v] : doc.items())
            if (key != "wrapMode" && key != "length" && key != "tracks")
                return Fail("", Str("unknown key \"", key, "\""));
        if (doc.contains("wrapMode")) {
            const json& w = doc["wrapMode"];
            const std::string name = w.is_string() ? w.get<std::string>() : "";
            if (name == "Once") {
                clip.wrapMode = WrapMode::Once;
            } else if (name == "Loop") {
                clip.wrapMode = WrapMode::Loop;
            } else if (name == "PingPong") {
                clip.wrapMode = WrapMode::PingPong;
            } else {
                return Fail("wrapMode", Str("expects Once, Loop or PingPong, got ", Got(w)));
            }
        }
        if (!doc.contains("tracks") || !doc["tracks"].is_array())
            return Fail("tracks", Str("expects a list of tracks, got ",
                                      doc.contains("tracks") ? Got(doc["tracks"]) : "nothing"));
        // Each ReadTrack call raises `last` to its latest key time, so it ends up as the latest
        // over all tracks: tracks ending at 0.5 and 2 give a default length of 2.
        float last = 0;
        std::set<AnimationClip::Property> seen;
        const json& tracks = doc["tracks"];
        for (size_t i = 0; i < tracks.size(); ++i) {
            AnimationClip::Track track;
            if (!ReadTrack(tracks[i], Str("tracks[", i, "]"), track, last)) return false;
            // The insert reports false for a property already seen. Two tracks for one property
            // would overwrite each other whenever the clip is applied.
            if (!seen.insert(track.property).second)
                return Fail(Str("tracks[", i, "].property"), "a second track for the same property");
            clip.tracks.push_back(std::move(track));
        }
        clip.length = last;
        // An explicit length replaces the one taken from the keys and may be shorter or longer.
        // With the last key at 1 and a length of 1.5, a looping clip runs on to 1.5 before it
        // starts over.
        if (doc.contains("length")) {
            const json& l = doc["length"];
            if (!l.is_number() || l.get<float>() < 0)
                return Fail("length", Str("expects a number of seconds, got ", Got(l)));
            clip.length = l.get<float>();
        }
        return true;
    }

private:
    // Returns false every time, so a caller can record the message and leave in one statement. A
    // message reads like "Animations/Logo.json: wrapMode: expects ...".
    bool Fail(const std::string& key, const std::string& what) {
        error_ = key.empty() ? Str(label_, ": ", what) : Str(label_, ": ", key, ": ", what);
        return false;
    }

    // Works in two passes for number tracks: the first checks and collects all keys, the second
    // builds a curve per component. They can't be merged simply, because a key's outgoing slope
    // needs the key after it. Sprite tracks are finished after the first pass.
    bool ReadTrack(const json& j, const std::string& at, AnimationClip::Track& track, float& last) {
        using P = AnimationClip::Property;
        if (!j.is_object()) return Fail(at, Str("expects { \"property\", \"keys\" }, got ", Got(j)));
        for (const auto& [key, v] : j.items())
            if (key != "property" && key != "keys" && key != "interpolation")
                return Fail(at, Str("unknown key \"", key, "\""));
        static const std::map<std::string, P> properties{{"position", P::Position},
                                                         {"rotation", P::Rotation},
                                                         {"scale", P::Scale},
                                                         {"alpha", P::Alpha},
                                                         {"sprite", P::Sprite}};
        const json* prop = j.contains("property") ? &j["property"] : nullptr;
        // A missing property, one that isn't a string and an unknown name all end up as end(), so
        // one error covers the three cases.
        auto found = prop && prop->is_string() ? properties.find(prop->get<std::string>()) : properties.end();
        if (found == properties.end())
            return Fail(at + ".property", Str("expects position, rotation, scale, alpha or sprite, got ",
                                              prop ? Got(*prop) : "nothing"));
        track.property = found->second;

        Interpolation mode = Interpolation::Linear;
        if (j.contains("interpolation")) {
            const json& m = j["interpolation"];
            const std::string name = m.is_string() ? m.get<std::string>() : "";
            if (name == "Linear") {
                mode = Interpolation::Linear;
            } else if (name == "EaseInOut") {
                mode = Interpolation::EaseInOut;
            } else if (name == "Constant") {
                mode = Interpolation::Constant;
            } else {
                return Fail(at + ".interpolation",
                            Str("expects Linear, EaseInOut or Constant, got ", Got(m)));
            }
        }
        if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
            return Fail(at + ".keys", Str("expects a list of { \"time\", \"value\" }, got ",
                                          j.contains("keys") ? Got(j["keys"]) : "nothing"));

        const json& keys = j["keys"];
        std::vector<float> times;
        std::vector<std::vector<float>> values;  // per key, per component
        std::vector<std::vector<float>> ins, outs;
        size_t width = 0;
        // Starts below any time the check allows, so the first key passes. Two keys at the same
        // time are accepted; only going backwards is an error.
        float previous = -1;
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::string kat = Str(at, ".keys[", k, "]");
            const json& key = keys[k];
            if (!key.is_object()) return Fail(kat, Str("expects { \"time\", \"value\" }, got ", Got(key)));
            for (const auto& [name, v] : key.items())
                if (name != "time" && name != "value" && name != "inTangent" && name != "outTangent")
                    return Fail(kat, Str("unknown key \"", name, "\""));
            if (!key.contains("time") || !key["time"].is_number() || key["time"].get<float>() < 0)
                return Fail(kat + ".time", Str("expects a number of seconds, got ",
                                               key.contains("time") ? Got(key["time"]) : "nothing"));
            const float time = key["time"].get<float>();
            if (time < previous)
                return Fail(kat + ".time", Str("keys go back in time (", time, " after ", previous, ")"));
            previous = time;
            last = std::max(last, time);
            if (!key.contains("value")) return Fail(kat + ".value", "missing");
            const json& v = key["value"];

            if (track.property == P::Sprite) {
                if (!v.is_string() && !v.is_null())
                    return Fail(kat + ".value", Str("expects a sprite path, got ", Got(v)));
                if (key.contains("inTangent") || key.contains("outTangent"))
                    return Fail(kat, "sprite keys have no tangents");
                track.frames.emplace_back(time, engine::Sprite(v.is_null() ? "" : v.get<std::string>()));
                continue;
            }
            std::vector<float> parts;
            if (!ReadParts(track.property, v, parts))
                return Fail(kat + ".value", Str("expects ", Shape(track.property), ", got ", Got(v)));
            // The first key fixes the component count for the whole track, which lets the second
            // pass index values[k][c] without checking.
            if (k == 0) width = parts.size();
            if (parts.size() != width)
                return Fail(kat + ".value",
                            Str("has ", parts.size(), " components where the first key has ", width));
            times.push_back(time);
            values.push_back(parts);
            std::vector<float> in, out;
            // A vector left empty here means the key gave no tangent on that side, and the
            // interpolation mode decides it below.
            if (!ReadTangent(key, "inTangent", width, kat, in) ||
                !ReadTangent(key, "outTangent", width, kat, out))
                return false;
            ins.push_back(in);
            outs.push_back(out);
        }
        if (track.property == P::Sprite) return true;

        for (size_t c = 0; c < width; ++c) {
            std::vector<Keyframe> frames(times.size());
            for (size_t k = 0; k < times.size(); ++k) {
                Keyframe& f = frames[k];
                f.time = times[k];
                f.value = values[k][c];
                // Slopes of the segments on either side of the key, 0 where there is no neighbour.
                const float before = k > 0 ? Slope(times, values, k - 1, c) : 0;
                const float after = k + 1 < times.size() ? Slope(times, values, k, c) : 0;
                switch (mode) {
                    case Interpolation::Linear:
                        // Each side takes the slope of its own segment, and an end key uses its
                        // single neighbour for both. Keys (0, 0), (1, 10), (3, 10) have slopes 10
                        // and 0, so the middle key gets 10 in and 0 out. A lone key gets 0 for
                        // both.
                        f.inTangent = k > 0 ? before : after;
                        f.outTangent = k + 1 < times.size() ? after : before;
                        break;
                    case Interpolation::EaseInOut:
                        // Leaves the tangents that Keyframe starts with.
                        break;
                    case Interpolation::Constant:
                        // The step is expressed through infinite tangents, not a flag, so code
                        // that evaluates or edits these curves has to allow for them.
                        f.inTangent = f.outTangent = std::numeric_limits<float>::infinity();
                        break;
                }
                // Written tangents win over the mode, each side separately, so a key can override
                // one side and keep the other from the mode.
                if (!ins[k].empty()) f.inTangent = ins[k][c];
                if (!outs[k].empty()) f.outTangent = outs[k][c];
            }
            track.curves.emplace_back(std::move(frames));
        }
        return true;
    }

    static float Slope(const std::vector<float>& times, const std::vector<std::vector<float>>& values,
                       size_t k, size_t c) {
        // Callers make sure that key k + 1 exists. Keys sharing a time give dt = 0, and returning
        // 0 avoids dividing by it.
        const float dt = times[k + 1] - times[k];
        return dt > 0 ? (values[k + 1][c] - values[k][c]) / dt : 0;
    }

    static const char* Shape(AnimationClip::Property p) {
        using P = AnimationClip::Property;
        if (p == P::Position) return "[x, y] or [x, y, z]";
        if (p == P::Scale) return "a number, [x, y] or [x, y, z]";
        return "a number";
    }

    // Appends to `parts`, which must come in empty. A lone number suits every numeric property
    // except position, and a list of two or three suits only position and scale. After a false
    // result `parts` may hold some of the numbers.
    static bool ReadParts(AnimationClip::Property p, const json& v, std::vector<float>& parts) {
        using P = AnimationClip::Property;
        if (v.is_number()) {
            if (p == P::Position) return false;
            parts = {v.get<float>()};
            return true;
        }
        if (p == P::Rotation || p == P::Alpha || !v.is_array() || v.size() < 2 || v.size() > 3) return false;
        for (const json& x : v) {
            if (!x.is_number()) return false;
            parts.push_back(x.get<float>());
        }
        return true;
    }

    bool ReadTangent(const json& key, const char* name, size_t width, const std::string& kat,
                     std::vector<float>& out) {
        // An absent tangent is no error: `out` stays empty, which ReadTrack takes as not given. As
        // width is at least 1, a tangent that was given never looks empty.
        if (!key.contains(name)) return true;
        const json& t = key[name];
        if (t.is_number()) {
            // One number applies to each component, so 0 on an [x, y] key becomes {0, 0}.
            out.assign(width, t.get<float>());
            return true;
        }
        if (t.is_array() && t.size() == width &&
            std::all_of(t.begin(), t.end(), [](const json& x) { return x.is_number(); })) {
            for (const json& x : t) out.push_back(x.get<float>());
            return true;
        }
        return Fail(Str(kat, ".", name),
                    Str("expects a number or one per component (", width, "), got ", Got(t)));
    }

    std::string label_;
    std::string error_;
};

}  // namespace

// Picks the last frame whose time has been reached; before the first key, the first frame already
// shows. With frames at 0.2 and 0.5, t = 0.1 and t = 0.4 give the first and t = 0.5 the second.
// The reference points into the track, so it must not outlive the clip.
const engine::Sprite& AnimationClip::Track::SpriteAt(float t) const {
    static const engine::Sprite none;
    if (frames.empty()) return none;
    const engine::Sprite* shown = &frames.front().second;
    for (const auto& [time, sprite] : frames)
        if (time <= t) shown = &sprite;
    return *shown;
}

std::string AnimationClip::FileOf(const std::string& assetPath) {
    return AssetPaths::Find("resources/" + assetPath, {".json"});
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& assetPath) {
    auto& cache = Cache();
    // Returns a cached null as well, so a missing or broken file is logged once and not read again
    // until the cache is cleared.
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    std::shared_ptr<const AnimationClip> result;
    const std::string label = assetPath + ".json";
    const std::string file = FileOf(assetPath);
    json doc;
    std::string error;
    if (file.empty()) {
        Log::Error(Str(label, ": no such clip file under ", AssetPaths::root(), "/resources"));
    } else if (!JsonFile::Read(file, label, doc, error)) {
        Log::Error(error);
    } else {
        // Stays writable only while the reader fills it; from `result` on, the clip is shared as
        // const. `result` remains null on each failing path.
        auto clip = std::make_shared<AnimationClip>();
        clip->path = assetPath;
        ClipReader reader(label);
        if (reader.Read(doc, *clip)) {
            result = std::move(clip);
        } else {
            Log::Error(reader.error());
        }
    }
    cache[assetPath] = result;
    return result;
}

// The next Load of each path reads its file again. A component that is playing keeps its old clip
// until it plays one anew.
void AnimationClip::ClearCache() {
    Cache().clear();
}

float AnimationClip::WrapTime(float t) const {
    // Also keeps a zero length away from fmod, which would return NaN for it.
    if (t <= 0 || length <= 0) return 0;
    switch (wrapMode) {
        case WrapMode::Once:
            return std::min(t, length);
        case WrapMode::Loop:
            // With length 2 and t = 5 this gives 1, where Once would stay at 2. Exactly t = 2
            // wraps to 0, so a loop does not sample its end point.
            return std::fmod(t, length);
        case WrapMode::PingPong: {
            // One round trip lasts twice the length, and the second half is mirrored. With length
            // 2, t = 5 gives p = 1 on the way out, and t = 7 gives p = 3, which becomes 4 - 3 = 1
            // on the way back.
            const float p = std::fmod(t, 2 * length);
            return p > length ? 2 * length - p : p;
        }
    }
    return 0;
}

}  // namespace engine
