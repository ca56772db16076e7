#pragma once

#include <string>
#include <vector>

namespace game {

// What the whole game shares while it runs: the finished dishes, the scene the loading
// scene goes on to, and whether it may show an interstitial. Never saved: closing the game
// forgets every finished dish.
class Constants {
public:
    Constants() = delete;

    static inline bool teaDone = false;
    static inline bool noodlesDone = false;
    static inline bool soupDone = false;
    static inline bool dumplingsDone = false;
    static inline bool springRollsDone = false;
    static inline bool soupNoodlesDone = false;
    static inline bool riceDone = false;
    static inline bool orangeChickenDone = false;
    static inline bool allItemsDone = false;

    static inline std::string nextScene;
    static inline bool showAdOnLoad = false;

    struct DishFlag {
        const char* name;  // the field's name, as plays and the tab's record read it
        bool* done;
    };
    // The eight dish flags, in the table's order.
    static const std::vector<DishFlag>& dishFlags();

    // Back to how a fresh process starts. Runs with every fresh world (a test's, a play's);
    // the game itself never resets its world, so a done flag stays set for the whole run.
    static void Reset();
};

}  // namespace game
