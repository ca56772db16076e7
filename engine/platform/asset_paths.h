#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

// Where the game's data lives. Asset paths in scene files ("sprites/kitchen/sauce_pan",
// "sounds/bounce") are relative to this root and carry no extension.
class AssetPaths {
public:
    static void SetRoot(const std::string& dir);
    static const std::string& root();
    // Folders looked in after the root, in order: a test's own pictures beside the game's.
    // The root's file wins when both have one.
    static void SetExtraRoots(std::vector<std::string> dirs);
    // The file for `assetPath` with the first of `extensions` that exists, under the root or else an extra root (".svg", ".png");
    // empty when none does. An asset path that climbs out of the root ("../x") finds nothing.
    static std::string Find(const std::string& assetPath, std::initializer_list<const char*> extensions);
    // Whether `path` names a regular file, without throwing: a name the system cannot look up
    // (longer than a file name may be, a loop of links) is no file either, and then `why`
    // says what the system answered; it stays empty for a file that is simply not there.
    static bool IsFile(const std::string& path, std::string& why);
};

}  // namespace engine
