#pragma once

#include <initializer_list>
#include <string>

namespace engine {

// Where the game's data lives. Asset paths in scene files ("sprites/kitchen/sauce_pan",
// "sounds/bounce") are relative to this root and carry no extension.
class AssetPaths {
public:
    static void SetRoot(const std::string& dir);
    static const std::string& root();
    // The file for `assetPath` with the first of `extensions` that exists (".svg", ".png");
    // empty when none does. An asset path that climbs out of the root ("../x") finds nothing.
    static std::string Find(const std::string& assetPath, std::initializer_list<const char*> extensions);
};

}  // namespace engine
