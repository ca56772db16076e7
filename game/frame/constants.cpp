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

namespace {
// Plays read the flags by their field names ("expect flag teaDone").
const bool kFlagsRegistered = [] {
    struct Entry {
        const char* name;
        const bool* flag;
    };
    const Entry entries[] = {
        {"teaDone", &Constants::teaDone},
        {"noodlesDone", &Constants::noodlesDone},
        {"soupDone", &Constants::soupDone},
        {"dumplingsDone", &Constants::dumplingsDone},
        {"springRollsDone", &Constants::springRollsDone},
        {"soupNoodlesDone", &Constants::soupNoodlesDone},
        {"riceDone", &Constants::riceDone},
        {"orangeChickenDone", &Constants::orangeChickenDone},
        {"allItemsDone", &Constants::allItemsDone},
        {"showAdOnLoad", &Constants::showAdOnLoad},
    };
    for (const Entry& e : entries) engine::GameFlags::Register(e.name, [flag = e.flag] { return *flag; });
    // A fresh world (a test's, a play's) starts with no dish done.
    engine::World::AddResetHook(&Constants::Reset);
    return true;
}();
}  // namespace

}  // namespace game
