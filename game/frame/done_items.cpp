/*
 * Holds the finished dishes in one root object that outlives scenes, and mirrors the run as text
 * in the session store. Cooking scenes come in through Hand, which swaps a dish in for the child
 * of the same name and notes that name. The table comes in through ForTable, which may read a
 * stored run back through the same Hand, then writes the current state out. Both share one Run,
 * whose noted names decide which children are written.
 */
#include "game/frame/done_items.h"

#include <set>
#include <sstream>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/session_store.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "game/frame/constants.h"
#include "game/frame/dish_record.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Str;
using engine::Transform;

namespace {

// The first line of a kept run; another means a run this build cannot read.
constexpr const char* kRunHeader = "platterly run 1";

// The dishes made in this run rather than taken from the template: only they need keeping.
struct Run {
    // Names passed to Hand, which Keep matches against the container's children; a template dish
    // whose name is absent is not written.
    std::set<std::string> handed;
    bool resumed = false;
};

Run& TheRun() {
    static Run run;
    return run;
}

// The bool exists only so that the hook is registered during static initialisation; after a reset,
// the next ForTable may read the store again.
const bool kResetHook = (engine::World::AddResetHook([] { TheRun() = {}; }), true);

bool AnyDone() {
    for (const Constants::DishFlag& f : Constants::dishFlags())
        if (*f.done) return true;
    return false;
}

// Reads a kept run back into the game; false, with the reason, leaves the game as it was.
bool Restore(const std::string& text, const std::string& who, std::string& why) {
    std::istringstream lines(text);
    std::string header, done;
    std::getline(lines, header);
    std::getline(lines, done);
    if (header != kRunHeader) {
        why = Str("it starts \"", header.substr(0, 40), "\", not \"", kRunHeader, "\"");
        return false;
    }
    std::istringstream words(done);
    std::string word;
    words >> word;
    if (word != "done") {
        why = "its second line does not say which dishes are done";
        return false;
    }
    // Flags are only collected here and set after the dishes have been read, so an unknown name or
    // a bad dish line changes none of them.
    std::vector<bool*> flags;
    while (words >> word) {
        bool* flag = nullptr;
        for (const Constants::DishFlag& f : Constants::dishFlags())
            if (word == f.name) flag = f.done;
        if (!flag) {
            why = Str("no dish is done as \"", word, "\"");
            return false;
        }
        flags.push_back(flag);
    }
    std::vector<GameObject*> dishes;
    // The 2 stands for the two line breaks getline dropped. With no flags and no dishes the text
    // is 15 + 1 + 4 + 1 = 21 characters, and the rest starts at 21, empty. If the last break is
    // missing, min holds the start at 20, since substr throws past the end.
    const std::string rest = text.substr(std::min(text.size(), header.size() + done.size() + 2));
    if (!DishRecord::Read(rest, nullptr, dishes, why)) {
        why = "its dishes, " + why;
        return false;
    }
    for (bool* flag : flags) *flag = true;
    // Going through Hand also notes the name again, so the Keep that follows writes the restored
    // dish back.
    for (GameObject* dish : dishes) DoneItems::Hand(dish, who);
    return true;
}

void Resume(const std::string& who) {
    Run& run = TheRun();
    if (run.resumed) return;
    // Set before any of the early returns, so a run that is refused or unreadable is not tried
    // again.
    run.resumed = true;
    // A run under way is the game's own; only a table with nothing done yet takes one back.
    if (DoneItems::Find() || AnyDone()) return;
    const std::string text = engine::SessionStore::Get(DoneItems::kRunKey);
    if (text.empty()) return;
    std::string why;
    if (!Restore(text, who, why)) {
        Log::Warning(Str(who, ": the run kept for this page cannot be read back (", why, "); the table starts afresh"));
        return;
    }
    Log::Info(Str(who, ": the run kept for this page came back"));
}

void Keep(const GameObject* container) {
    std::string text = Str(kRunHeader, "\ndone");
    for (const Constants::DishFlag& f : Constants::dishFlags())
        if (*f.done) text += Str(" ", f.name);
    text += "\n";
    // Without a container the header and the done flags are still stored, just with no dishes
    // after them.
    const Transform* box = container ? container->transform() : nullptr;
    for (int i = 0; box && i < box->childCount(); ++i) {
        const GameObject* dish = box->GetChild(i)->gameObject();
        if (TheRun().handed.count(dish->name()) && !dish->IsDestroying()) DishRecord::Write(dish, text);
    }
    engine::SessionStore::Set(DoneItems::kRunKey, text);
}

}  // namespace

GameObject* DoneItems::Find() {
    GameObject* found = nullptr;
    engine::World::ForEachRoot([&](GameObject* root) {
        if (root->name() == kName) found = root;
        return found == nullptr;
    });
    return found;
}

GameObject* DoneItems::FindOrMake(const std::string& who) {
    GameObject* found = Find();
    if (found) return found;
    found = engine::Instantiate(engine::Resources::Prefab(kPrefab));
    if (!found) {
        Log::Error(Str(who, ": template \"", kPrefab, "\" could not be made; no finished dish stands on the table"));
        return nullptr;
    }
    // Find goes by this name, so later calls get this object instead of making another.
    found->SetName(kName);
    return found;
}

Transform* DoneItems::Child(const GameObject* container, const std::string& name) {
    if (!container) return nullptr;
    Transform* t = container->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name() == name) return t->GetChild(i);
    return nullptr;
}

bool DoneItems::Hand(GameObject* dish, const std::string& who) {
    if (!dish) {
        Log::Error(Str(who, ": no finished dish to hand to \"", kName, "\""));
        return false;
    }
    GameObject* container = FindOrMake(who);
    if (!container) return false;
    Transform* box = container->transform();
    // Looked up before the dish is attached, or the search could find the new dish itself.
    Transform* stock = Child(container, dish->name());
    int place = box->childCount();
    // A dish handed in twice is its own match and must not be destroyed.
    if (stock && stock != dish->transform()) {
        // Read while the old dish is still attached. With the old one at 1 of 4, detaching leaves
        // 3, the new dish joins them and is then moved to 1.
        place = stock->GetSiblingIndex();
        // Out of the container at once: its destroy waits for the end of the frame.
        stock->gameObject()->SetActive(false);
        stock->SetParent(nullptr, false);
        engine::Destroy(stock->gameObject());
    }
    TheRun().handed.insert(dish->name());
    dish->SetActive(false);
    dish->transform()->SetParent(box, false);
    dish->transform()->SetSiblingIndex(place);
    // Find looks only at root objects, so the container has to stand at the top.
    box->SetParent(nullptr, true);
    engine::DontDestroyOnLoad(container);
    return true;
}

GameObject* DoneItems::ForTable(const std::string& who) {
    // Resume must come first: it gives up once a container exists, which FindOrMake would cause,
    // and Keep overwrites the text it reads.
    Resume(who);
    GameObject* container = FindOrMake(who);
    Keep(container);
    return container;
}

}  // namespace game
