#include "game/frame/constants.h"

#include "engine/core/world.h"
#include "engine/core/game_flags.h"

namespace game {

void Constants::Reset() {
    teaDone = noodlesDone = soupDone = dumplingsDone = springRollsDone = false;
    soupNoodlesDone = riceDone = orangeChickenDone = allItemsDone = false;
    nextScene.clear();
    showAdOnLoad = false;
}

const std::vector<Constants::DishFlag>& Constants::dishFlags() {
    static const std::vector<DishFlag> flags = {
        {"teaDone", &teaDone},
        {"noodlesDone", &noodlesDone},
        {"soupDone", &soupDone},
        {"dumplingsDone", &dumplingsDone},
        {"springRollsDone", &springRollsDone},
        {"soupNoodlesDone", &soupNoodlesDone},
        {"riceDone", &riceDone},
        {"orangeChickenDone", &orangeChickenDone},
    };
    return flags;
}

namespace {
// Plays read the flags by their field names ("expect flag teaDone").
const bool kFlagsRegistered = [] {
    std::vector<Constants::DishFlag> all = Constants::dishFlags();
    all.push_back({"allItemsDone", &Constants::allItemsDone});
    all.push_back({"showAdOnLoad", &Constants::showAdOnLoad});
    for (const auto& e : all) engine::GameFlags::Register(e.name, [flag = e.done] { return *flag; });
    // A fresh world (a test's, a play's) starts with no dish done.
    engine::World::AddResetHook(&Constants::Reset);
    return true;
}();
}  // namespace

}  // namespace game
