#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/drive/driver.h"

namespace support {

// The game's assets under a temporary root of a test's own: everything linked in but
// config.json, which is the game's with some settings replaced. Removed afterwards.
class AssetRoot {
public:
    // Each pair is a setting and its new value as JSON text: {"parentalGate", "false"}.
    explicit AssetRoot(const std::vector<std::pair<std::string, std::string>>& settings);
    ~AssetRoot();
    AssetRoot(const AssetRoot&) = delete;
    AssetRoot& operator=(const AssetRoot&) = delete;

    const std::string& path() const { return path_; }
    // Drive options that run the game on this root.
    engine::DriveOptions options() const;

private:
    std::string path_;
};

}  // namespace support
