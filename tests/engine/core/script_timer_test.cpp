/*
 * Checks calls scheduled by name: when delayed and repeating ones run, how they are cancelled and
 * which requests are refused. A Kettle notes the frame of each such call in its own vectors and in
 * the shared Calls() list, which stays readable after the kettle is destroyed. Its hooks let a
 * test act from inside a call or from Update. Frames() steps the world by 1/60 s, so 0.1 s is 6
 * frames and expectations can name exact frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/script.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"

namespace {

using engine::GameObject;
using engine::Log;
using engine::Ref;
using engine::Time;
using engine::World;

// Every call by name of every kettle, as "Object.Operation@frame"; it outlives the kettles.
std::vector<std::string>& Calls() {
    static std::vector<std::string> c;
    return c;
}

// Records the frame of every call made to it by name.
class Kettle : public engine::Script {
    ENGINE_COMPONENT(Kettle)

public:
    std::vector<long> boiled, whistled, steamed;
    // Run from inside the matching method, so a test can destroy, cancel or schedule in the middle
    // of a call.
    std::function<void(Kettle&)> onBoil, onWhistle, onUpdate;

    void Boil() {
        Note("Boil");
        // Recorded before the hook runs, so a hook that looks at boiled.size() already counts the
        // current call.
        boiled.push_back(Time::frameCount());
        // Calls a copy, since the hook may clear the member or destroy this kettle while it runs.
        // Nothing after it touches the object, for the same reason.
        if (auto h = onBoil) h(*this);
    }
    void Whistle() {
        Note("Whistle");
        whistled.push_back(Time::frameCount());
        if (auto h = onWhistle) h(*this);
    }
    void Steam() {
        Note("Steam");
        steamed.push_back(Time::frameCount());
    }
    // Exists for its parameter: the name can be found, but a timed call has no argument to give
    // it.
    void Pour(int cups) {}
    void Update() override {
        if (auto h = onUpdate) h(*this);
    }

private:
    void Note(const char* what) {
        Calls().push_back(engine::Str(name(), ".", what, "@", Time::frameCount()));
    }
};

void Kettle::Describe(engine::TypeInfo<Kettle>& t) {
    t.Base<engine::Script>();
    t.Method("Boil", &Kettle::Boil);
    t.Method("Whistle", &Kettle::Whistle);
    t.Method("Steam", &Kettle::Steam);
    t.Method("Pour", &Kettle::Pour);
}
ENGINE_REGISTER(Kettle)

class InvokeTest : public testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Calls().clear();
        kettle = GameObject::Create("Kettle")->AddComponent<Kettle>();
    }
    void TearDown() override {
        // The null goes from right to left through all three hooks. The Ref tests false when the
        // test has destroyed the kettle.
        if (kettle) kettle->onBoil = kettle->onWhistle = kettle->onUpdate = nullptr;
        World::Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Step(1.0 / 60);
    }
    Ref<Kettle> kettle;
};

TEST_F(InvokeTest, DelayedAndRepeatingCallsRunOnTheSimulatedClock) {
    kettle->Invoke("Boil", 0.5f);
    kettle->InvokeRepeating("Whistle", 0.25f, 0.25f);
    EXPECT_TRUE(kettle->IsInvoking("Boil"));
    EXPECT_TRUE(kettle->IsInvoking("Whistle"));
    EXPECT_FALSE(kettle->IsInvoking("Steam"));
    // One frame short of the 30 that make up 0.5 s, to show that the call does not come early.
    Frames(29);
    EXPECT_TRUE(kettle->boiled.empty());
    Frames(1);
    EXPECT_EQ(kettle->boiled, std::vector<long>{30});
    EXPECT_FALSE(kettle->IsInvoking("Boil")) << "a delayed call is done once it ran";
    Frames(60);
    EXPECT_EQ(kettle->boiled.size(), 1u);
    // A quarter of a second is 15 frames, so 90 frames hold six calls, the first after the initial
    // delay.
    EXPECT_EQ(kettle->whistled, (std::vector<long>{15, 30, 45, 60, 75, 90}));
    EXPECT_TRUE(kettle->IsInvoking("Whistle"));
    EXPECT_TRUE(kettle->IsInvoking());
}

TEST_F(InvokeTest, ZeroDelayFromUpdateRunsInTheSameFramesTimerPhase) {
    Frames(1);
    kettle->onUpdate = [](Kettle& k) {
        // Clears itself so that the call is scheduled once. Update runs in frame 2, and the
        // expected 2 shows that timers are served after Update within a frame.
        k.onUpdate = nullptr;
        k.Invoke("Boil", 0);
    };
    Frames(1);
    EXPECT_EQ(kettle->boiled, std::vector<long>{2});
}

TEST_F(InvokeTest, CancelByNameOrAll) {
    kettle->InvokeRepeating("Whistle", 0.1f, 0.1f);
    kettle->InvokeRepeating("Steam", 0.1f, 0.1f);
    kettle->Invoke("Boil", 0.1f);
    // All three are due for the first time in frame 6, so each has run once when Whistle is
    // cancelled.
    Frames(6);
    kettle->CancelInvoke("Whistle");
    EXPECT_FALSE(kettle->IsInvoking("Whistle"));
    EXPECT_TRUE(kettle->IsInvoking("Steam"));
    Frames(12);
    EXPECT_EQ(kettle->whistled.size(), 1u);
    // Steam ran in frames 6, 12 and 18.
    EXPECT_EQ(kettle->steamed.size(), 3u);
    EXPECT_EQ(kettle->boiled.size(), 1u);

    kettle->Invoke("Boil", 1);
    kettle->CancelInvoke();
    EXPECT_FALSE(kettle->IsInvoking());
    // Two seconds, long enough for the cancelled one-second Boil to have come due.
    Frames(120);
    EXPECT_EQ(kettle->steamed.size(), 3u);
    EXPECT_EQ(kettle->boiled.size(), 1u);

    // Cancelling one kettle's calls leaves another's alone.
    auto* other = GameObject::Create("Other")->AddComponent<Kettle>();
    other->Invoke("Boil", 0.1f);
    kettle->Invoke("Boil", 0.1f);
    kettle->CancelInvoke("Boil");
    Frames(6);
    EXPECT_EQ(other->boiled.size(), 1u);
    EXPECT_EQ(kettle->boiled.size(), 1u);
}

TEST_F(InvokeTest, TimeScaleZeroFreezesTimers) {
    kettle->Invoke("Boil", 0.5f);
    kettle->InvokeRepeating("Whistle", 0.1f, 0.1f);
    Frames(6);
    EXPECT_EQ(kettle->whistled.size(), 1u);
    Time::SetTimeScale(0);
    Frames(600);
    EXPECT_TRUE(kettle->boiled.empty());
    EXPECT_EQ(kettle->whistled.size(), 1u);
    EXPECT_TRUE(kettle->IsInvoking("Boil"));
    Time::SetTimeScale(1);
    // Six frames ran before the freeze, so 24 more complete the 0.5 s that Boil waits for. Whistle
    // reaches its fifth call at the same point, and the 600 frozen frames add nothing.
    Frames(24);
    EXPECT_EQ(kettle->boiled.size(), 1u);
    EXPECT_EQ(kettle->whistled.size(), 5u);

    // Half speed: half the calls.
    Time::SetTimeScale(0.5f);
    Frames(60);
    // 60 frames at half speed are 0.5 s of scaled time, so five more calls join the earlier five.
    EXPECT_EQ(kettle->whistled.size(), 10u);
}

TEST_F(InvokeTest, CallsGoOnWhileInactiveAndDieWithTheObject) {
    kettle->Invoke("Boil", 0.2f);
    kettle->InvokeRepeating("Whistle", 0.1f, 0.1f);
    kettle->gameObject()->SetActive(false);
    Frames(30);
    EXPECT_EQ(kettle->boiled.size(), 1u);
    // 30 frames are 0.5 s: Whistle runs every 0.1 s although its object is inactive.
    EXPECT_EQ(kettle->whistled.size(), 5u);

    World::Destroy(kettle->gameObject());
    // From here on the shared list is the witness, because the kettle's own vectors go with it.
    Calls().clear();
    Frames(1);
    EXPECT_FALSE(kettle);
    Frames(60);
    EXPECT_TRUE(Calls().empty());
}

// A call due in the frame its object is destroyed in must not run after the destroy.
TEST_F(InvokeTest, DestroyEndsCallsDueInTheSameFrame) {
    auto* cook = GameObject::Create("Cook")->AddComponent<Kettle>();
    kettle->Invoke("Boil", 0.1f);
    kettle->InvokeRepeating("Whistle", 0.05f, 0.05f);
    // Whistle has run in frame 3. Its next call and the Boil are both due in frame 6, the very
    // frame in which the cook's Update will destroy the kettle.
    Frames(5);
    ASSERT_EQ(kettle->whistled.size(), 1u);
    Ref<Kettle> target = kettle;
    cook->onUpdate = [target](Kettle& self) {
        self.onUpdate = nullptr;
        World::Destroy(target->gameObject());
    };
    Frames(30);
    EXPECT_FALSE(target);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Kettle.Whistle@3"});
}

TEST_F(InvokeTest, CallsThatDestroyOrReschedule) {
    // A call that destroys its own object at once stops its repeat.
    kettle->InvokeRepeating("Whistle", 0.1f, 0.1f);
    kettle->onWhistle = [](Kettle& k) {
        // The hook drops the member it was copied from and then frees the kettle, which works
        // because Whistle is running the copy.
        k.onWhistle = nullptr;
        World::DestroyImmediate(k.gameObject());
    };
    Frames(60);
    EXPECT_FALSE(kettle);

    // A call that schedules the next one, and one that cancels itself from inside.
    auto* chain = GameObject::Create("Chain")->AddComponent<Kettle>();
    chain->onBoil = [](Kettle& k) {
        // Schedules again until three calls are recorded, each 6 frames after the last. The world
        // is at frame 60 when the chain starts, hence 66, 72 and 78.
        if (k.boiled.size() < 3) k.Invoke("Boil", 0.1f);
    };
    chain->onWhistle = [](Kettle& k) {
        // A repeating call still counts as pending while it is being made, which is what lets it
        // cancel itself by name here.
        EXPECT_TRUE(k.IsInvoking("Whistle"));
        if (k.whistled.size() == 2) k.CancelInvoke("Whistle");
    };
    chain->Invoke("Boil", 0.1f);
    chain->InvokeRepeating("Whistle", 0.1f, 0.1f);
    Frames(60);
    EXPECT_EQ(chain->boiled, (std::vector<long>{66, 72, 78}));
    EXPECT_EQ(chain->whistled, (std::vector<long>{66, 72}));
    chain->onBoil = chain->onWhistle = nullptr;
}

TEST_F(InvokeTest, CallsByAnUnknownNameAreErrors) {
    struct Case {
        std::function<void(Kettle&)> call;
        const char* error;
    } cases[] = {
        {[](Kettle& k) { k.Invoke("Simmer", 1); },
         "Kettle on \"Kettle\": no operation named \"Simmer\" to invoke"},
        {[](Kettle& k) { k.InvokeRepeating("Simmer", 1, 1); }, "no operation named \"Simmer\""},
        {[](Kettle& k) { k.Invoke("Pour", 1); }, "Kettle.Pour: takes an argument and cannot be invoked"},
        {[](Kettle& k) { k.InvokeRepeating("Whistle", 0, 0); },
         "Kettle.Whistle: a repeating call needs a period"},
        {[](Kettle& k) { k.StartCoroutine("Simmer"); }, "no operation named \"Simmer\" to start"},
        {[](Kettle& k) { k.StartCoroutine("Pour"); }, "Kettle.Pour: takes an argument and cannot be started"},
    };
    for (const auto& c : cases) {
        // Starts from no errors, so a count of 1 belongs to this case.
        Log::Reset();
        Log::ExpectError(c.error);
        c.call(*kettle);
        EXPECT_EQ(Log::ErrorCount(), 1) << c.error;
        EXPECT_EQ(Log::UnexpectedErrorCount(), 0) << (Log::Errors().empty() ? "" : Log::Errors().back());
    }
    // A refused request must leave nothing scheduled behind.
    EXPECT_FALSE(kettle->IsInvoking());
}

}  // namespace
