#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/drive/driver.h"

namespace engine {
class GameObject;
}

namespace support {

// A headless game for a C++ test, read like a player: a fixed seed, stored settings in a
// folder of its own that is removed afterwards, the engine's test scenes besides the game's.
// Operations that go wrong add a test failure that says what was wrong. Loading a scene stands
// for the player's way there: past the title screen, its first-start notice is accepted.
class Harness {
public:
    explicit Harness(engine::DriveOptions options = {});
    ~Harness();

    bool Start();
    bool LoadScene(const std::string& name);
    void Advance(double seconds);
    void Frame();
    bool AdvanceUntil(const std::function<bool()>& condition, double within = 60);
    double now() const;

    // By name (first active, else first inactive) or by path from a root; a failure if missing.
    engine::GameObject* Find(const std::string& nameOrPath);
    // Whether it exists at all, without a failure.
    bool Exists(const std::string& nameOrPath) const;

    // Clips started since the previous call.
    std::vector<std::string> SoundsPlayed();

    const std::string& prefsDir() const { return prefsDir_; }
    engine::Driver& driver() { return *driver_; }

private:
    std::string prefsDir_;
    size_t soundMark_ = 0;
    std::unique_ptr<engine::Driver> driver_;
};

}  // namespace support
