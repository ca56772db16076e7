/*
 * Checks when routines resume, and that they stop for good when they are stopped, deactivated or
 * destroyed. Stove's routines log each step through Note(), which adds the frame number, and
 * Take() hands back the joined log and empties it. Frames() advances the world in steps of 1/60 s,
 * so waits given in seconds can be turned into exact frame numbers. The fixture's stove starts
 * disabled, which silences its LateUpdate notes but leaves its routines running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"

namespace {

using engine::Coroutine;
using engine::GameObject;
using engine::Log;
using engine::Ref;
using engine::Routine;
using engine::Time;
using engine::World;

// "what@frame" for each step a routine takes; kept apart from the objects so that a
// routine resumed after its owner is gone shows up here (and under the sanitizers).
std::vector<std::string>& Steps() {
    static std::vector<std::string> s;
    return s;
}

// The frame number is read when the step runs, not when the routine was started. Before the first
// World::Step after a reset it is 0.
void Note(const std::string& what) {
    Steps().push_back(engine::Str(what, "@", Time::frameCount()));
}

std::string Take() {
    std::string s;
    for (const auto& l : Steps()) s += (s.empty() ? "" : " ") + l;
    Steps().clear();
    return s;
}

class Stove : public engine::Script {
    ENGINE_COMPONENT(Stove)

public:
    bool hot = true;
    // Lets a test run its own code inside the Update phase of a frame, for example to destroy
    // another object there.
    std::function<void(Stove&)> onUpdate;

    // Leaves one note on each side of the wait. The second one reads name() on resuming, so the
    // routine must not be resumed once its Stove is gone.
    Routine Simmer(float seconds) {
        Note(name() + ".simmer");
        co_await engine::Wait(seconds);
        Note(name() + ".simmered");
    }
    // Passes through the different waits in turn: next frame, end of frame, an awaited child
    // routine and a condition. The note after each one shows the frame in which it let go.
    Routine Sequence() {
        Note("begin");
        co_await engine::NextFrame();
        Note("next");
        co_await engine::EndOfFrame();
        Note("end");
        co_await Simmer(0.1f);
        Note("after child");
        // The condition reads a member through this, so it may be polled only while the Stove
        // exists.
        co_await engine::WaitWhile([this] { return hot; });
        Note("cooled");
    }
    // Never returns by itself. It ends only when it is stopped or its owner goes, which makes it a
    // good witness for a routine that should have stopped.
    Routine Ticker() {
        for (;;) {
            Note(name() + ".tick");
            co_await engine::NextFrame();
        }
    }
    Routine Nested() {
        Note("outer");
        co_await Inner();
        Note("outer done");
    }
    Routine Inner() {
        Note("inner");
        co_await Simmer(0.05f);
        Note("inner done");
    }
    // Finishes without ever waiting, so it is over by the time StartCoroutine returns.
    Routine Quick() {
        Note("quick");
        co_return;
    }
    // Not a coroutine itself: it passes on the Routine that Simmer makes. Being registered, it can
    // be started by name.
    Routine Serve() { return Simmer(0.1f); }

    void Update() override {
        // Calls a copy, because a hook may set onUpdate to null while it runs, and that would
        // destroy the callable in the middle of its own call.
        if (auto h = onUpdate) h(*this);
    }
    void LateUpdate() override { Note(name() + ".late"); }
};

void Stove::Describe(engine::TypeInfo<Stove>& t) {
    t.Base<engine::Script>();
    t.Method("Serve", &Stove::Serve);
}
ENGINE_REGISTER(Stove)

class RoutineTest : public testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        stove = GameObject::Create("Stove")->AddComponent<Stove>();
        stove->SetEnabled(false);  // no LateUpdate notes unless a test wants them
        Steps().clear();
    }
    void TearDown() override {
        // The Ref tests false when the test has already destroyed the stove.
        if (stove) stove->onUpdate = nullptr;
        World::Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Step(1.0 / 60);
    }
    Ref<Stove> stove;
};

TEST_F(RoutineTest, EachKindOfWaitResumesWhenItShould) {
    stove->SetEnabled(true);
    Frames(1);
    Take();
    stove->StartCoroutine(stove->Sequence());
    EXPECT_EQ(Take(), "begin@1") << "a routine runs at once up to its first wait";
    Frames(1);
    // Within frame 2 the next-frame wait resumes before LateUpdate and the end-of-frame wait after
    // it. The child then starts at once, in the same frame.
    EXPECT_EQ(Take(), "next@2 Stove.late@2 end@2 Stove.simmer@2") << "end of frame comes after LateUpdate";
    Frames(5);
    EXPECT_EQ(Take(), "Stove.late@3 Stove.late@4 Stove.late@5 Stove.late@6 Stove.late@7");
    // Simmer(0.1) began in frame 2 and 0.1 s is 6 frames, so it ends in frame 8, and its caller
    // goes on in that same frame.
    Frames(1);
    EXPECT_EQ(Take(), "Stove.simmered@8 after child@8 Stove.late@8");
    stove->SetEnabled(false);
    Frames(10);
    EXPECT_EQ(Take(), "") << "waits while the condition holds";
    stove->hot = false;
    Frames(1);
    // Frame 8 plus the ten idle frames is 18, so the first frame that sees hot cleared is 19. The
    // component is disabled by then, and the routine still resumes.
    EXPECT_EQ(Take(), "cooled@19");
    EXPECT_EQ(World::scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, AwaitedRoutinesFinishBeforeTheirCallerGoesOn) {
    stove->StartCoroutine(stove->Nested());
    EXPECT_EQ(Take(), "outer@0 inner@0 Stove.simmer@0");
    Frames(3);
    // 0.05 s is 3 frames. The innermost routine ends first and both callers finish in the same
    // frame, with no frame lost per level.
    EXPECT_EQ(Take(), "Stove.simmered@3 inner done@3 outer done@3");

    stove->StartCoroutine(stove->Quick());
    EXPECT_EQ(Take(), "quick@3");
    Frames(1);
    EXPECT_EQ(World::scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, TimedWaitsFreezeAtTimeScaleZero) {
    stove->StartCoroutine(stove->Simmer(0.5f));
    Frames(10);
    Time::SetTimeScale(0);
    Frames(300);
    EXPECT_EQ(Take(), "Stove.simmer@0");
    Time::SetTimeScale(1);
    Frames(20);
    // The wait needs 30 frames of running clock. Ten pass before the freeze and twenty after it,
    // and the 300 frozen ones still count as frames: 10 + 300 + 20 = 330.
    EXPECT_EQ(Take(), "Stove.simmered@330");

    // Frame waits do not depend on the clock.
    Time::SetTimeScale(0);
    stove->StartCoroutine(stove->Ticker());
    Frames(2);
    EXPECT_EQ(Take(), "Stove.tick@330 Stove.tick@331 Stove.tick@332");
}

TEST_F(RoutineTest, StopOneOrAll) {
    auto* other = GameObject::Create("Other")->AddComponent<Stove>();
    other->SetEnabled(false);
    Coroutine a = stove->StartCoroutine(stove->Ticker());
    Coroutine b = stove->StartCoroutine(stove->Simmer(0.05f));
    other->StartCoroutine(other->Ticker());
    EXPECT_TRUE(a);
    Take();
    other->StopCoroutine(a);  // a handle stops a routine of its own component only
    Frames(1);
    EXPECT_EQ(Take(), "Stove.tick@1 Other.tick@1");
    stove->StopCoroutine(a);
    Frames(2);
    // The other component's attempt to stop the ticker had no effect in frame 1; the owner's own
    // call ends it from frame 2 on. The 0.05 s wait runs out in frame 3.
    EXPECT_EQ(Take(), "Other.tick@2 Stove.simmered@3 Other.tick@3");
    stove->StopCoroutine(b);  // already over: nothing to do

    stove->StartCoroutine(stove->Ticker());
    stove->StartCoroutine(stove->Simmer(1));
    Take();
    stove->StopAllCoroutines();
    // Two seconds, twice as long as the stopped Simmer(1) needed, so a surviving wait would have
    // shown itself.
    Frames(120);
    EXPECT_EQ(Take().find("Stove."), std::string::npos) << "the other stove's routines go on";
    other->StopAllCoroutines();
    Frames(1);
    EXPECT_EQ(World::scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, StartByNameHandsBackAHandle) {
    Coroutine c = stove->StartCoroutine("Serve");
    ASSERT_TRUE(c);
    EXPECT_EQ(Take(), "Stove.simmer@0");
    // Stopped before its 0.1 s are up, so "simmered" must not appear in the 30 frames that follow.
    stove->StopCoroutine(c);
    Frames(30);
    EXPECT_EQ(Take(), "");
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGood) {
    auto* child = GameObject::Create("Child", stove->transform())->AddComponent<Stove>();
    child->SetEnabled(false);
    stove->StartCoroutine(stove->Ticker());
    child->StartCoroutine(child->Simmer(0.1f));
    Take();
    stove->gameObject()->SetActive(false);
    Frames(30);
    // Active again for 30 frames: a routine that had merely been paused would tick or finish now.
    stove->gameObject()->SetActive(true);
    Frames(30);
    EXPECT_EQ(Take(), "") << "deactivating an ancestor stops them too, and they do not come back";

    // Disabling the component alone leaves them running.
    stove->StartCoroutine(stove->Ticker());
    stove->SetEnabled(false);
    Frames(1);
    // The first tick comes from the start itself, in frame 60, the second from the frame after it.
    EXPECT_EQ(Take(), "Stove.tick@60 Stove.tick@61");

    Log::ExpectError("cannot start a routine while the object is inactive");
    stove->gameObject()->SetActive(false);
    // A refused start gives a handle that tests false and runs none of the body. Calling Simmer by
    // itself logs nothing either, so the log stays empty.
    EXPECT_FALSE(stove->StartCoroutine(stove->Simmer(1)));
    EXPECT_EQ(Take(), "");
}

// Routines end with their owner, whether it goes at the end of the frame or at once, and
// whatever wait they are in.
TEST_F(RoutineTest, DestroyEndsRoutinesInEveryKindOfWait) {
    struct Case {
        const char* what;
        bool immediate;
    } cases[] = {{"deferred", false}, {"immediate", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World::Reset();
        Steps().clear();
        auto* cook = GameObject::Create("Cook")->AddComponent<Stove>();
        cook->SetEnabled(false);
        auto* doomed = GameObject::Create("Doomed")->AddComponent<Stove>();
        doomed->SetEnabled(false);
        // The lid is a child of the doomed object, so its ticker has to end along with its parent.
        GameObject::Create("Lid", doomed->transform())->AddComponent<Stove>()->SetEnabled(false);
        auto* lid = doomed->transform()->Find("Lid")->gameObject()->GetComponent<Stove>();
        doomed->StartCoroutine(doomed->Ticker());
        doomed->StartCoroutine(doomed->Sequence());
        // 0.02 s is a little over one frame, so without the destroy this wait would run out in
        // frame 2.
        doomed->StartCoroutine(doomed->Simmer(0.02f));
        lid->StartCoroutine(lid->Ticker());
        Ref<GameObject> target = doomed->gameObject();
        cook->SetEnabled(true);
        // Runs in Cook's Update in frame 1 and clears itself first, so it destroys just once. The
        // target is held as a Ref and not as a plain pointer.
        cook->onUpdate = [target, immediate = c.immediate](Stove& self) {
            self.onUpdate = nullptr;
            if (immediate) {
                World::DestroyImmediate(target);
            } else {
                World::Destroy(target);
            }
        };
        // Drops the notes that the routines made on starting, before their first wait.
        Take();
        Frames(1);
        // The ticks and the end-of-frame step would come after the destroy in this frame.
        EXPECT_EQ(Take(), "Cook.late@1");
        EXPECT_FALSE(target);
        // Silences Cook's LateUpdate notes, so that a note in the next 30 frames could only come
        // from a destroyed owner's routine.
        cook->SetEnabled(false);
        Frames(30);
        EXPECT_EQ(Take(), "");
        EXPECT_EQ(World::scheduler().routineCount(), 0u);
    }
}

// A routine whose own step destroys its object must not be resumed, nor freed while it runs.
TEST_F(RoutineTest, RoutineThatDestroysItsOwnObject) {
    struct Case {
        const char* what;
        std::function<void(Stove&)> destroy;
    } cases[] = {
        {"deferred", [](Stove& s) { World::Destroy(s.gameObject()); }},
        {"immediate", [](Stove& s) { World::DestroyImmediate(s.gameObject()); }},
        {"stop all", [](Stove& s) { s.StopAllCoroutines(); }},
        {"deactivate", [](Stove& s) { s.gameObject()->SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World::Reset();
        Steps().clear();
        auto* s = GameObject::Create("Pot")->AddComponent<Stove>();
        s->SetEnabled(false);
        // The stove and the action are parameters, not captures: parameters are copied into the
        // coroutine's own frame, while captures would stay in the lambda object.
        auto body = [](Stove* self, std::function<void(Stove&)> act) -> Routine {
            co_await engine::NextFrame();
            Note("acting");
            // In two of the cases this frees or will free self, so nothing after it uses self. A
            // wrong resume would be logged as "resumed" in frame 2.
            act(*self);
            co_await engine::NextFrame();
            Note("resumed");
        };
        s->StartCoroutine(body(s, c.destroy));
        Frames(5);
        EXPECT_EQ(Take(), "acting@1");
    }
}

}  // namespace
