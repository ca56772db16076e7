#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/assets.h"
#include "engine/fx/animation_curve.h"

namespace engine {

enum class WrapMode { Once, Loop, PingPong };

// A keyframed pose over time, read from a clip file under the resources folder:
//
//   { "wrapMode": "Loop", "length": 2,
//     "tracks": [ { "property": "position", "keys": [ { "time": 0, "value": [0, 0] }, … ] } ] }
//
// Properties: "position" ([x, y] or [x, y, z]: anchored position for a rect, else local
// position), "rotation" (z degrees), "scale" (a number for x and y, or [x, y], or [x, y, z]),
// "alpha" (0..1), "sprite" (asset paths, shown from their key on). A track's "interpolation" is
// "Linear" (the default), "EaseInOut" (flat at every key) or "Constant"; a key's "inTangent" and
// "outTangent" (a number, or one per component) override it. "length" defaults to the last key.
class AnimationClip {
public:
    enum class Property { Position, Rotation, Scale, Alpha, Sprite };

    struct Track {
        Property property = Property::Position;
        std::vector<AnimationCurve> curves;  // one per component; empty for sprites
        std::vector<std::pair<float, engine::Sprite>> frames;
        // The sprite shown at `t`: the last frame whose time has come, else the first.
        const engine::Sprite& SpriteAt(float t) const;
    };

    std::string path;  // the asset path it was loaded from
    WrapMode wrapMode = WrapMode::Once;
    float length = 0;
    std::vector<Track> tracks;

    // "Animations/Logo" is resources/Animations/Logo.json below the asset root. Cached by path,
    // failures too, so a bad file is reported once; null when missing or wrong (logged, naming
    // the file and the key).
    static std::shared_ptr<const AnimationClip> Load(const std::string& assetPath);
    // The file a clip's asset path names, or empty when there is none.
    static std::string FileOf(const std::string& assetPath);
    static void ClearCache();

    // Where in the clip a player is `t` seconds after it started.
    float WrapTime(float t) const;
    // A clip played once is over at its end; the others never are.
    bool IsOver(float t) const { return wrapMode == WrapMode::Once && t >= length; }
};

}  // namespace engine
