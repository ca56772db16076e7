/*
 * Checks when script hooks run: on activation, over the frames, on destruction, on pause and on a
 * scene change, also when a hook reshapes the tree that is being walked. A LifeProbe writes
 * "Object.Hook" to one shared journal, then runs the function a test hung on that hook. Take()
 * returns the journal and empties it, so a test calls it to drop setup lines before the part it
 * measures. Probes made by Dormant() sleep until their object is activated, which leaves time to
 * hang hooks on Awake. Hooks are cleared before the world is reset, since teardown runs OnDisable
 * and OnDestroy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"

namespace {

using engine::GameObject;
using engine::Log;
using engine::Ref;
using engine::World;

// Built on first use and shared by the probes and the tests; SetUp empties it, because lines would
// otherwise carry over from one test to the next.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Kept apart from Take() because the update-order test joins a filtered list instead of the
// journal.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += (s.empty() ? "" : " ") + l;
    return s;
}

// Takes the journal, leaving it empty.
std::string Take() {
    std::string s = Joined(Journal());
    Journal().clear();
    return s;
}

// Writes "Object.Hook" for every lifecycle hook; a test hangs behaviour on a hook to
// provoke re-entrancy.
class LifeProbe : public engine::Script {
    // The class body shows no Describe, so the macro has to supply the declaration for the
    // definition below.
    ENGINE_COMPONENT(LifeProbe)

public:
    using Hook = std::function<void(LifeProbe&)>;
    // An empty function means the hook is only noted. One that is set runs after the line is
    // written.
    Hook onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;
    // Mutes only the Update and LateUpdate lines; the functions hung on those two hooks still run.
    bool quietUpdates = false;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate, quietUpdates); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate, quietUpdates); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override {
        // Written straight to the journal: pause has no function to hang behaviour on.
        Journal().push_back(name() + (paused ? ".Pause" : ".Resume"));
    }

private:
    // The line is written before the function runs, so whatever the function causes follows it, as
    // in "A.Update B.OnDisable". The function may destroy this probe at once, as the Shelf case
    // does, so nothing here may touch a member after the call.
    void Note(const char* hook, const Hook& then, bool quiet = false) {
        if (!quiet) Journal().push_back(name() + "." + hook);
        // A copy, so that a hook may replace itself.
        if (Hook h = then) h(*this);
    }
};

void LifeProbe::Describe(engine::TypeInfo<LifeProbe>& t) {
    t.Base<engine::Script>();
}
ENGINE_REGISTER(LifeProbe)

// An object that is not yet active, so a test can hang hooks on its probe before Awake.
LifeProbe* Dormant(const std::string& name, engine::Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    // Must precede AddComponent: on an active object the probe would wake inside that call, before
    // a hook could be set.
    go->SetActive(false);
    return go->AddComponent<LifeProbe>();
}

// Hooks capture test locals; they must not run after the test, in the next Reset.
void ClearHooks() {
    World::ForEachRoot([](GameObject* root) {
        // The true takes in inactive objects as well; without it a dormant probe would keep its
        // hooks into the next Reset.
        for (auto* p : root->GetComponentsInChildren<LifeProbe>(true))
            p->onAwake = p->onEnable = p->onStart = p->onUpdate = p->onLateUpdate = p->onDisable =
                p->onDestroy = nullptr;
        return true;
    });
}

class LifecycleTest : public testing::Test {
protected:
    void SetUp() override {
        // Reset goes first, since tearing down leftover probes writes lines that the clear then
        // removes.
        World::Reset();
        Journal().clear();
    }
    void TearDown() override {
        ClearHooks();
        World::Reset();
    }
    void Frame() { World::Step(1.0 / 60); }
};

TEST_F(LifecycleTest, HooksRunInOrderOverTheFirstFrames) {
    auto* go = GameObject::Create("Pan");
    auto* probe = go->AddComponent<LifeProbe>();
    EXPECT_EQ(Take(), "Pan.Awake Pan.OnEnable") << "a component added to an active object wakes at once";
    EXPECT_TRUE(probe->isActiveAndEnabled());
    // Awake and OnEnable ran inside AddComponent, but Start waits for the next frame.
    EXPECT_FALSE(probe->started());
    Frame();
    EXPECT_EQ(Take(), "Pan.Start Pan.Update Pan.LateUpdate");
    Frame();
    EXPECT_EQ(Take(), "Pan.Update Pan.LateUpdate");
}

// The frame keeps its list of live components between frames: every change of the tree
// between two frames shows in the next frame's order.
TEST_F(LifecycleTest, UpdatesFollowEveryChangeOfTheTreeBetweenFrames) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    auto* c = GameObject::Create("C", b->transform());
    // C is a child of B, so a walk that takes a parent before its children and roots in sibling
    // order gives A B C.
    for (GameObject* go : {a, b, c}) go->AddComponent<LifeProbe>();
    Frame();
    Journal().clear();
    auto updates = [&] {
        Frame();
        std::vector<std::string> out;
        // The dot in the suffix matters: "A.LateUpdate" does not end with ".Update", so only the
        // Update lines pass, each cut down to the object's name.
        for (const std::string& line : Journal())
            if (line.ends_with(".Update")) out.push_back(line.substr(0, line.find('.')));
        Journal().clear();
        return Joined(out);
    };
    EXPECT_EQ(updates(), "A B C");
    // The changes build on one another, so the order of the rows matters. After "reordered roots"
    // the tree is B(C), A; then B(C(A)), which still reads B C A; then B(A, C), which reads B A C.
    // D later goes under A, so destroying A takes D out as well.
    const struct {
        const char* change;
        std::function<void()> make;
        const char* order;
    } cases[] = {
        {"reordered roots", [&] { a->transform()->SetAsLastSibling(); }, "B C A"},
        {"moved under another", [&] { a->transform()->SetParent(c->transform()); }, "B C A"},
        {"moved before its sibling", [&] { a->transform()->SetParent(b->transform()); a->transform()->SetAsFirstSibling(); }, "B A C"},
        {"deactivated", [&] { a->SetActive(false); }, "B C"},
        {"disabled", [&] { c->GetComponent<LifeProbe>()->SetEnabled(false); }, "B"},
        {"both back", [&] { a->SetActive(true); c->GetComponent<LifeProbe>()->SetEnabled(true); }, "B A C"},
        {"a new one", [&] { GameObject::Create("D", a->transform())->AddComponent<LifeProbe>(); }, "B A D C"},
        {"destroyed", [&] { engine::Destroy(a); }, "B C"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.change);
        k.make();
        // One frame per change: an order kept from the frame before would show up here as the
        // previous row's result.
        EXPECT_EQ(updates(), k.order);
    }
}

TEST_F(LifecycleTest, InactiveSubtreeWakesInHierarchyOrderWhenActivated) {
    auto* root = Dormant("Root");
    auto* child = GameObject::Create("Child", root->transform())->AddComponent<LifeProbe>();
    auto* grandchild = GameObject::Create("Grandchild", child->transform())->AddComponent<LifeProbe>();
    auto* sleeper = GameObject::Create("Sleeper", root->transform());
    // Sleeper is switched off by its own flag, not just by Root's, so activating Root must pass it
    // over.
    sleeper->SetActive(false);
    sleeper->AddComponent<LifeProbe>();
    GameObject::Create("Late", root->transform())->AddComponent<LifeProbe>();
    Frame();
    Frame();
    EXPECT_EQ(Take(), "") << "nothing in an inactive subtree wakes, starts or updates";
    // The object is active by its own flag, but an inactive ancestor is enough to keep it from
    // waking.
    EXPECT_FALSE(grandchild->awoken());

    root->gameObject()->SetActive(true);
    // An object gets Awake and OnEnable together before the walk goes on to the next one, and
    // parents come before children.
    EXPECT_EQ(Take(),
              "Root.Awake Root.OnEnable Child.Awake Child.OnEnable Grandchild.Awake Grandchild.OnEnable "
              "Late.Awake Late.OnEnable");
    Frame();
    // Start runs for the whole subtree before the first Update, and the updates are all done
    // before the first LateUpdate.
    EXPECT_EQ(Take(),
              "Root.Start Child.Start Grandchild.Start Late.Start Root.Update Child.Update Grandchild.Update "
              "Late.Update Root.LateUpdate Child.LateUpdate Grandchild.LateUpdate Late.LateUpdate");

    root->gameObject()->SetActive(false);
    EXPECT_EQ(Take(), "Root.OnDisable Child.OnDisable Grandchild.OnDisable Late.OnDisable");
    root->gameObject()->SetActive(true);
    EXPECT_EQ(Take(), "Root.OnEnable Child.OnEnable Grandchild.OnEnable Late.OnEnable") << "Awake runs once";
    Frame();
    EXPECT_EQ(Take().find("Start"), std::string::npos) << "Start runs once";

    child->gameObject()->SetActive(false);
    EXPECT_EQ(Take(), "Child.OnDisable Grandchild.OnDisable") << "deactivating an ancestor disables below it";
    // Sleeper hangs under Root, which is active again; Child being off does not concern it, and
    // its first activation brings the Awake it has missed so far.
    sleeper->SetActive(true);
    EXPECT_EQ(Take(), "Sleeper.Awake Sleeper.OnEnable");
}

TEST_F(LifecycleTest, ComponentEnabledFlag) {
    auto* probe = Dormant("Lid");
    // Set while the object sleeps, so that Awake and OnEnable can be told apart: waking depends on
    // the object, enabling on the flag too.
    probe->SetEnabled(false);
    probe->gameObject()->SetActive(true);
    EXPECT_EQ(Take(), "Lid.Awake") << "a disabled component still wakes with its object";
    Frame();
    EXPECT_EQ(Take(), "") << "nor starts nor updates";
    EXPECT_FALSE(probe->isActiveAndEnabled());

    probe->SetEnabled(true);
    EXPECT_EQ(Take(), "Lid.OnEnable");
    Frame();
    // Start was held back while the component was disabled, and now comes in the first frame after
    // enabling.
    EXPECT_EQ(Take(), "Lid.Start Lid.Update Lid.LateUpdate");
    probe->SetEnabled(false);
    EXPECT_EQ(Take(), "Lid.OnDisable");
    // Disabling twice changes nothing, so there is no second OnDisable.
    probe->SetEnabled(false);
    Frame();
    EXPECT_EQ(Take(), "");

    // On an inactive object the flag is kept but nothing runs until the object is back.
    probe->gameObject()->SetActive(false);
    probe->SetEnabled(true);
    EXPECT_EQ(Take(), "");
    EXPECT_TRUE(probe->enabled());
    probe->gameObject()->SetActive(true);
    // Only OnEnable: the component awoke and started long ago, and coming back repeats neither.
    EXPECT_EQ(Take(), "Lid.OnEnable");
}

// An object that starts inactive, or appears in the middle of a frame, still gets Start
// before its first Update.
TEST_F(LifecycleTest, StartPrecedesTheFirstUpdateWhereverTheObjectComesFrom) {
    // Created before Spawner, so Hidden comes ahead of it in the hierarchy although it wakes
    // later.
    auto* hidden = Dormant("Hidden");
    auto* spawner = GameObject::Create("Spawner")->AddComponent<LifeProbe>();
    Frame();
    Take();
    spawner->onUpdate = [&](LifeProbe&) {
        // The hook replaces itself while it runs, so it acts in one frame only.
        spawner->onUpdate = nullptr;
        hidden->gameObject()->SetActive(true);
        GameObject::Create("Spawned")->AddComponent<LifeProbe>();
    };
    Frame();
    // Both newcomers wake inside Spawner's Update and start once the updates are through. They
    // join this frame's LateUpdate in hierarchy order, with Hidden ahead of Spawner, but their
    // first Update comes in the next frame, even for Spawned, which stands after Spawner.
    EXPECT_EQ(Take(),
              "Spawner.Update Hidden.Awake Hidden.OnEnable Spawned.Awake Spawned.OnEnable Hidden.Start "
              "Spawned.Start Hidden.LateUpdate Spawner.LateUpdate Spawned.LateUpdate");
    Frame();
    EXPECT_EQ(Take(),
              "Hidden.Update Spawner.Update Spawned.Update Hidden.LateUpdate Spawner.LateUpdate "
              "Spawned.LateUpdate");

    // Made in Start: started in the same frame, before anyone updates.
    auto* maker = Dormant("Maker");
    maker->onStart = [](LifeProbe&) { GameObject::Create("Made")->AddComponent<LifeProbe>(); };
    maker->gameObject()->SetActive(true);
    // Drops Maker's Awake and OnEnable, so the log holds a single frame.
    Take();
    Frame();
    auto log = Take();
    // Positions are compared instead of the whole string. Maker is a later root than Hidden, yet
    // both Maker and the object it makes start before Hidden updates.
    EXPECT_LT(log.find("Maker.Start"), log.find("Made.Awake")) << log;
    EXPECT_LT(log.find("Made.Start"), log.find("Made.Update")) << log;
    EXPECT_LT(log.find("Made.Start"), log.find("Hidden.Update")) << log;
}

TEST_F(LifecycleTest, DestroyIsCarriedOutAtTheEndOfTheFrame) {
    auto* parent = GameObject::Create("Parent")->AddComponent<LifeProbe>();
    auto* child = GameObject::Create("Child", parent->transform())->AddComponent<LifeProbe>();
    auto* keeper = GameObject::Create("Keeper")->AddComponent<LifeProbe>();
    // A Ref turns null when its target is destroyed, so it can be asked afterwards, which a plain
    // pointer cannot.
    Ref<GameObject> parentRef = parent->gameObject();
    Ref<LifeProbe> childRef = child;
    // Child stays loud: its Update line, with no LateUpdate after it, shows where in the frame it
    // stopped.
    parent->quietUpdates = keeper->quietUpdates = true;
    Frame();
    Take();

    keeper->onUpdate = [&](LifeProbe&) {
        keeper->onUpdate = nullptr;
        // Keeper is the later root, so Child has already had its Update when the request is made.
        World::Destroy(parentRef);
        EXPECT_TRUE(parentRef) << "still there until the end of the frame";
        EXPECT_TRUE(parentRef->IsDestroying());
        EXPECT_EQ(parentRef->GetComponent<LifeProbe>(), nullptr) << "its components stop being found at once";
    };
    Frame();
    // Teardown goes from the bottom up: Child is disabled and destroyed before Parent, the reverse
    // of the waking order.
    EXPECT_EQ(Take(), "Child.Update Child.OnDisable Child.OnDestroy Parent.OnDisable Parent.OnDestroy")
        << "a destroyed object's children stop updating too";
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(childRef.get(), nullptr);
    EXPECT_TRUE(parentRef == nullptr);
    EXPECT_EQ(World::activeScene()->rootCount(), 1u);

    // One component: the object stays.
    auto* extra = keeper->gameObject()->AddComponent<LifeProbe>();
    Ref<LifeProbe> extraRef = extra;
    Take();
    // The request alone writes nothing. The frame then skips the Start that the new probe was due
    // and goes straight to its teardown; the lines say Keeper because a component carries the name
    // of its object.
    World::Destroy(extra);
    EXPECT_EQ(Take(), "");
    Frame();
    EXPECT_EQ(Take(), "Keeper.OnDisable Keeper.OnDestroy");
    EXPECT_FALSE(extraRef);
    EXPECT_EQ(keeper->gameObject()->GetComponents<LifeProbe>().size(), 1u);

    // Never woken: nobody to tell.
    auto* dormant = Dormant("Dormant");
    World::Destroy(dormant->gameObject());
    Frame();
    EXPECT_EQ(Take(), "");

    // The refusal is reported as an error, announced here beforehand, and the transform is still
    // there after the frame.
    Log::ExpectError("a Transform cannot be destroyed");
    World::Destroy(keeper->transform());
    Frame();
    EXPECT_TRUE(keeper->gameObject()->transform());
}

TEST_F(LifecycleTest, DestroyImmediateRunsTheHooksAtOnce) {
    auto* probe = GameObject::Create("Bowl")->AddComponent<LifeProbe>();
    GameObject::Create("Spoon", probe->transform())->AddComponent<LifeProbe>();
    Ref<GameObject> bowl = probe->gameObject();
    Take();
    World::DestroyImmediate(bowl);
    // The same bottom-up order as at the end of a frame, only carried out inside the call.
    EXPECT_EQ(Take(), "Spoon.OnDisable Spoon.OnDestroy Bowl.OnDisable Bowl.OnDestroy");
    EXPECT_FALSE(bowl);
    EXPECT_EQ(World::activeScene()->rootCount(), 0u);
    // The later frame must find nothing left over to destroy a second time.
    Frame();
    EXPECT_EQ(Take(), "");
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveEnabledComponents) {
    GameObject::Create("A")->AddComponent<LifeProbe>();
    Dormant("Asleep");
    // Off is an active object whose component is disabled, Asleep an inactive object; neither
    // hears of the pause.
    GameObject::Create("Off")->AddComponent<LifeProbe>()->SetEnabled(false);
    Take();
    World::SetPaused(true);
    World::SetPaused(true);  // a second focus loss while paused is not a second pause
    EXPECT_TRUE(World::paused());
    World::SetPaused(false);
    EXPECT_EQ(Take(), "A.Pause A.Resume");
    EXPECT_FALSE(World::paused());
}

// Deactivating its own object from Awake stops the object waking any further.
TEST_F(LifecycleTest, AwakeThatDeactivatesItsObjectLeavesTheRestAsleep) {
    auto* first = Dormant("Jar");
    // A second probe on the same object, behind the first, to see whether waking goes on within
    // the object once Awake has switched it off.
    auto* second = first->gameObject()->AddComponent<LifeProbe>();
    auto* below = GameObject::Create("Below", first->transform())->AddComponent<LifeProbe>();
    first->onAwake = [](LifeProbe& p) { p.gameObject()->SetActive(false); };
    first->gameObject()->SetActive(true);
    // The first probe does not even get its own OnEnable, because the object is already inactive
    // when its Awake returns.
    EXPECT_EQ(Take(), "Jar.Awake");
    EXPECT_FALSE(second->isActiveAndEnabled());
    EXPECT_FALSE(below->isActiveAndEnabled());
    Frame();
    EXPECT_EQ(Take(), "");

    first->onAwake = nullptr;
    first->gameObject()->SetActive(true);
    // The first probe has had its Awake and only gets OnEnable; the second wakes for the first
    // time. Both write "Jar", so the two are told apart by order alone.
    EXPECT_EQ(Take(), "Jar.OnEnable Jar.Awake Jar.OnEnable Below.Awake Below.OnEnable");

    // Destroying itself at once from Awake: the rest of the subtree still wakes.
    auto* shelf = Dormant("Shelf");
    auto* gone = GameObject::Create("Gone", shelf->transform())->AddComponent<LifeProbe>();
    GameObject::Create("Stays", shelf->transform())->AddComponent<LifeProbe>();
    gone->gameObject()->AddComponent<LifeProbe>();
    // The probe is destroyed while its own Awake is still running.
    gone->onAwake = [](LifeProbe& p) { World::DestroyImmediate(p.gameObject()); };
    shelf->gameObject()->SetActive(true);
    // Gone was never enabled, so it gets OnDestroy without OnDisable. Its second probe never woke
    // and writes nothing at all.
    EXPECT_EQ(Take(), "Shelf.Awake Shelf.OnEnable Gone.Awake Gone.OnDestroy Stays.Awake Stays.OnEnable");
    EXPECT_EQ(shelf->transform()->childCount(), 1);
}

// Hooks that destroy or move objects while a subtree is being switched must not make the
// walk skip or revisit anyone (run under the sanitizers).
TEST_F(LifecycleTest, HooksThatReshapeTheSubtreeBeingSwitched) {
    // A case hangs a hook on one of K0, K1 and K2, then switches their parent on or off. The
    // active object elsewhere is a place to move a child to.
    struct Case {
        const char* what;
        std::function<void(std::vector<LifeProbe*>&, GameObject* elsewhere)> arrange;
        bool activate;
        const char* expected;
    };
    const Case cases[] = {
        {"OnDisable destroys an earlier sibling",
         [](auto& k, GameObject*) {
             // The list is captured by copy, so the hook can still use it after arrange has
             // returned. K0 was disabled before K1's hook kills it, so only its OnDestroy follows.
             k[1]->onDisable = [k](LifeProbe&) { World::DestroyImmediate(k[0]->gameObject()); };
         },
         false, "K0.OnDisable K1.OnDisable K0.OnDestroy K2.OnDisable"},
        {"OnDisable destroys a later sibling",
         [](auto& k, GameObject*) {
             // K1 has not been reached yet: its destruction disables it first, and the walk must
             // then go on to K2 without touching K1 again.
             k[0]->onDisable = [k](LifeProbe&) { World::DestroyImmediate(k[1]->gameObject()); };
         },
         false, "K0.OnDisable K1.OnDisable K1.OnDestroy K2.OnDisable"},
        {"OnEnable moves itself out",
         [](auto& k, GameObject* elsewhere) {
             // Leaving the parent in the middle of the walk must not make it miss K1, which has
             // moved up into the first place.
             k[0]->onEnable = [elsewhere](LifeProbe& p) { p.transform()->SetParent(elsewhere->transform()); };
         },
         true, "K0.OnEnable K1.OnEnable K2.OnEnable"},
        {"OnDisable moves a later sibling in front",
         [](auto& k, GameObject*) {
             // The order becomes K2, K0, K1 during the walk; going by position alone would meet K0
             // again and miss K2.
             k[0]->onDisable = [k](LifeProbe&) { k[2]->transform()->SetAsFirstSibling(); };
         },
         false, "K0.OnDisable K1.OnDisable K2.OnDisable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come before Reset: hooks of the previous case hold plain pointers to probes, some
        // of them destroyed by now.
        ClearHooks();
        World::Reset();
        auto* parent = GameObject::Create("Parent");
        auto* elsewhere = GameObject::Create("Elsewhere");
        std::vector<LifeProbe*> kids;
        for (int i = 0; i < 3; ++i)
            kids.push_back(
                GameObject::Create(engine::Str("K", i), parent->transform())->AddComponent<LifeProbe>());
        // The probes have already woken by now, so switching the parent back on gives OnEnable
        // without Awake. The lines written here are dropped by the Take() below.
        if (c.activate) parent->SetActive(false);
        Take();
        c.arrange(kids, elsewhere);
        parent->SetActive(c.activate);
        EXPECT_EQ(Take(), c.expected);
        // Those still under the parent must agree with its new state. The search includes inactive
        // objects, or it would find nobody after a deactivation.
        for (auto* probe : parent->GetComponentsInChildren<LifeProbe>(true))
            EXPECT_EQ(probe->isActiveAndEnabled(), c.activate) << probe->name();
    }
}

TEST_F(LifecycleTest, UpdateThatDestroysOrDeactivatesOthers) {
    auto* a = GameObject::Create("A")->AddComponent<LifeProbe>();
    auto* b = GameObject::Create("B")->AddComponent<LifeProbe>();
    auto* c = GameObject::Create("C")->AddComponent<LifeProbe>();
    auto* d = GameObject::Create("D")->AddComponent<LifeProbe>();
    Ref<LifeProbe> bRef = b;
    Frame();
    Take();
    // Leaves A's updates and the teardown lines of the others in the journal.
    for (auto* p : {b, c, d}) p->quietUpdates = true;
    a->onUpdate = [&](LifeProbe&) {
        a->onUpdate = nullptr;
        // Three ways out in one Update: B is gone and C is disabled before the call returns, while
        // D only goes at the end of the frame, after A.LateUpdate.
        World::DestroyImmediate(bRef->gameObject());
        c->gameObject()->SetActive(false);
        World::Destroy(d->gameObject());
    };
    Frame();
    EXPECT_EQ(Take(), "A.Update B.OnDisable B.OnDestroy C.OnDisable A.LateUpdate D.OnDisable D.OnDestroy");
    EXPECT_FALSE(bRef);
}

TEST_F(LifecycleTest, DestroyHooksThatDestroyMore) {
    auto* a = GameObject::Create("A")->AddComponent<LifeProbe>();
    auto* b = GameObject::Create("B")->AddComponent<LifeProbe>();
    auto* c = GameObject::Create("C", b->transform())->AddComponent<LifeProbe>();
    Ref<GameObject> bRef = b->gameObject();
    a->onDestroy = [bRef](LifeProbe&) { World::Destroy(bRef); };
    // A hook on a dying object that adds components must not disturb the teardown,
    // and what it adds never wakes.
    c->onDisable = [](LifeProbe& p) {
        // The object's set of components grows while it is being torn down. The eight additions
        // write neither Awake nor OnDestroy, so the expected text names C only twice.
        for (int i = 0; i < 8; ++i) p.gameObject()->AddComponent<LifeProbe>();
    };
    for (auto* p : {a, b, c}) p->quietUpdates = true;
    Frame();
    Take();
    World::Destroy(a->gameObject());
    Frame();
    // B is marked only when A's OnDestroy runs, and its child C still goes before it.
    EXPECT_EQ(Take(), "A.OnDisable A.OnDestroy C.OnDisable C.OnDestroy B.OnDisable B.OnDestroy")
        << "a destroy asked for in OnDestroy is carried out in the same frame";
    EXPECT_FALSE(bRef);
    EXPECT_EQ(World::activeScene()->rootCount(), 0u);
}

TEST_F(LifecycleTest, SceneChangesTearDownTheOldAndWakeTheNew) {
    auto* old = GameObject::Create("Old")->AddComponent<LifeProbe>();
    auto* kept = GameObject::Create("Kept")->AddComponent<LifeProbe>();
    World::DontDestroyOnLoad(kept->gameObject());
    Ref<LifeProbe> oldRef = old, keptRef = kept;

    auto staging = World::NewStagingScene("Next", 1);
    {
        // Fresh is created inside this scope and so belongs to the staging scene instead of the
        // active one.
        World::BuildInto into(staging.get());
        GameObject::Create("Fresh")->AddComponent<LifeProbe>();
    }
    Take();
    EXPECT_EQ(GameObject::Find("Fresh"), nullptr) << "nothing in a staging scene is active";
    // The scene is handed over, so staging is not to be used afterwards. The old scene is torn
    // down before the new one wakes, and Kept, which belongs to neither, writes nothing.
    World::ShowScene(std::move(staging));
    EXPECT_EQ(Take(), "Old.OnDisable Old.OnDestroy Fresh.Awake Fresh.OnEnable");
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(World::activeScene()->name(), "Next");
    EXPECT_NE(GameObject::Find("Kept"), nullptr);

    // A fresh world lets the survivors go too.
    World::Reset();
    // The active scene goes first and the survivors after it.
    EXPECT_EQ(Take(), "Fresh.OnDisable Fresh.OnDestroy Kept.OnDisable Kept.OnDestroy");
    EXPECT_FALSE(keptRef);
}

}  // namespace
