/*
 * Runs World::Step frame by frame and checks the order of phase hooks, script callbacks, delayed
 * calls, routines and destruction. Whatever happens appends a label to the one list behind
 * Order(), and Take() joins and empties it, so an expected string covers what came since the last
 * Take(). The phase hooks outlive a single test and write only while Listening() is true, whereas
 * Cook writes at all times. The second test builds objects in a staging scene, adopts them into
 * the shown one and carries them through a scene change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"

namespace {

using engine::FramePhase;
using engine::GameObject;
using engine::World;

std::vector<std::string>& Order() {
    static std::vector<std::string> o;
    return o;
}

std::string Take() {
    std::string s;
    for (const auto& l : Order()) s += (s.empty() ? "" : " ") + l;
    Order().clear();
    return s;
}

class Cook : public engine::Script {
    ENGINE_COMPONENT(Cook)

public:
    // Good for one spawn: Update clears it before creating the object, and the spawned Cook has
    // its own flag, which starts false.
    bool spawnOnUpdate = false;
    void Start() override { Order().push_back(name() + ".Start"); }
    void Update() override {
        Order().push_back(name() + ".Update");
        if (spawnOnUpdate) {
            spawnOnUpdate = false;
            GameObject::Create("Spawned")->AddComponent<Cook>();
        }
    }
    void LateUpdate() override { Order().push_back(name() + ".LateUpdate"); }
    void OnDestroy() override { Order().push_back(name() + ".OnDestroy"); }
    void Ding() { Order().push_back("call"); }
    engine::Routine Timed() {
        // Shorter than the frame of 1/60 s (about 0.0167 s), so a routine started before a step
        // finishes within that step.
        co_await engine::Wait(0.01f);
        Order().push_back("timed routine");
    }
    engine::Routine AtEnd() {
        co_await engine::EndOfFrame();
        Order().push_back("end-of-frame routine");
    }
};
void Cook::Describe(engine::TypeInfo<Cook>& t) {
    t.Base<engine::Script>();
    // Invoke("Ding", 0) names the method by string, so the name given here must match the one used
    // there.
    t.Method("Ding", &Cook::Ding);
}
ENGINE_REGISTER(Cook)

// Phase hooks stay for the life of the process, so they only write while a test listens.
bool& Listening() {
    static bool on = false;
    return on;
}

void InstallHooks() {
    // A second round of AddPhaseHook would put every phase label into the list twice.
    static bool installed = false;
    if (installed) return;
    installed = true;
    const std::pair<FramePhase, const char*> phases[] = {{FramePhase::Input, "input"},
                                                         {FramePhase::Physics, "physics"},
                                                         {FramePhase::Tweens, "tweens"},
                                                         {FramePhase::Render, "render"},
                                                         {FramePhase::EndOfFrame, "end-of-frame hook"}};
    // The hook holds the phase name as its own string, since it outlives this array.
    for (auto [phase, name] : phases)
        World::AddPhaseHook(phase, [name = std::string(name)] {
            if (Listening()) Order().push_back(name);
        });
}

class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        InstallHooks();
        // Comes after Reset, because a Cook left from an earlier test writes its OnDestroy line
        // during the teardown.
        Order().clear();
        Listening() = true;
    }
    void TearDown() override {
        Listening() = false;
        World::Reset();
    }
};

TEST_F(FrameTest, PhasesRunInTheDesignedOrder) {
    auto* cook = GameObject::Create("Cook")->AddComponent<Cook>();
    // Uses up Cook.Start, so the frame measured below shows only Update and LateUpdate for Cook.
    World::Step(1.0 / 60);
    Take();

    cook->spawnOnUpdate = true;
    cook->Invoke("Ding", 0);
    cook->StartCoroutine(cook->Timed());
    cook->StartCoroutine(cook->AtEnd());
    // Marked before the step, so Doomed gets no Start or Update and appears only with its
    // OnDestroy.
    World::Destroy(GameObject::Create("Doomed")->AddComponent<Cook>()->gameObject());
    World::AtEndOfFrame([] {
        Order().push_back("end action");
        // Asked for after Doomed is gone, yet still carried out in this frame: Spawned.OnDestroy
        // is the last label.
        World::Destroy(GameObject::Find("Spawned"));
    });
    World::Step(1.0 / 60);
    // Spawned is made during the updates: it starts at once after them and gets LateUpdate, but no
    // Update in this frame.
    EXPECT_EQ(Take(),
              "input physics Cook.Update Spawned.Start call timed routine tweens Cook.LateUpdate "
              "Spawned.LateUpdate render end-of-frame routine end-of-frame hook Doomed.OnDestroy end action "
              "Spawned.OnDestroy");
}

TEST_F(FrameTest, StagedObjectsWakeWhenAdopted) {
    auto* holder = GameObject::Create("Holder");
    auto staging = World::NewStagingScene("Template", -1);
    GameObject* made;
    {
        // While this guard lives, Create puts new objects into the staging scene; the block ends
        // it before the world steps.
        World::BuildInto into(staging.get());
        made = GameObject::Create("Made");
        made->AddComponent<Cook>();
        GameObject::Create("Handle", made->transform())->AddComponent<Cook>();
    }
    World::Step(1.0 / 60);
    EXPECT_EQ(Take(), "input physics tweens render end-of-frame hook") << "staged objects are never active";

    EXPECT_EQ(World::Adopt(staging, made, holder->transform()), made);
    EXPECT_EQ(made->transform()->parent(), holder->transform());
    EXPECT_TRUE(made->GetComponent<Cook>()->isActiveAndEnabled());
    EXPECT_TRUE(made->transform()->Find("Handle")->gameObject()->activeInHierarchy());
    EXPECT_EQ(staging->rootCount(), 0u);
    // Silences the phase labels for one frame, leaving the Cook lines alone.
    Listening() = false;
    World::Step(1.0 / 60);
    Listening() = true;
    EXPECT_EQ(Take(), "Made.Start Handle.Start Made.Update Handle.Update Made.LateUpdate Handle.LateUpdate");
    World::DiscardStaging(std::move(staging));

    // A survivor keeps its subtree and stays findable after the scene changes.
    World::DontDestroyOnLoad(made->transform()->Find("Handle")->gameObject());
    EXPECT_EQ(holder->scene(), World::survivors()) << "the whole root goes along";
    // Showing a scene tears down the one before it; Holder, Made and Handle now belong to the
    // survivors, so no OnDestroy line follows.
    World::ShowScene(World::NewStagingScene("Next", 2));
    EXPECT_NE(GameObject::Find("Holder/Made/Handle"), nullptr);
    EXPECT_EQ(Take(), "");
}

}  // namespace
