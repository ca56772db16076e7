/*
 * Checks by-name messages and events by sending them to small script components that write what
 * they were called with into one shared list. SetUp builds a stove carrying a Burner, a Plate and
 * a Pot in that order, plus a neighbour with its own Burner. A test sends or invokes, then calls
 * Take(), which joins the list into one string and empties it, so an expectation covers what ran
 * since the previous Take(). Order in the strings matters: components are expected in the order
 * they were added, bound calls before run-time listeners.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"

namespace {

using engine::Event;
using engine::GameObject;
using engine::Log;
using engine::PersistentCall;
using engine::Ref;
using engine::Value;
using engine::World;

// The list is a function-local static, not a member of a component, so entries can still be read
// after the component that wrote them is destroyed.
std::vector<std::string>& Heard() {
    static std::vector<std::string> h;
    return h;
}

std::string Take() {
    std::string s;
    // A space goes in only once the string has text: entries "a" and "b" give "a b", and an empty
    // list gives "".
    for (const auto& l : Heard()) s += (s.empty() ? "" : " ") + l;
    Heard().clear();
    return s;
}

class Burner : public engine::Script {
    ENGINE_COMPONENT(Burner)

public:
    Ref<engine::Component> destroyOnHeat;
    void Heat(int level) {
        Heard().push_back(engine::Str(name(), ".Burner.Heat(", level, ")"));
        // The entry is written before the destroy, so the call is on record whatever the destroy
        // takes away. A Ref to something already destroyed tests false, so a second Heat does not
        // destroy it again.
        if (destroyOnHeat) World::DestroyImmediate(destroyOnHeat);
    }
    void Ignite() { Heard().push_back(name() + ".Burner.Ignite"); }
    void Label(std::string text) { Heard().push_back(name() + ".Burner.Label(" + text + ")"); }
    // Null is a legal argument here and is logged as "null". The tests pass a game object or a
    // component and still expect the transform of its object to arrive.
    void Hold(engine::Transform* t) {
        Heard().push_back(name() + ".Burner.Hold(" + (t ? t->name() : "null") + ")");
    }
};
void Burner::Describe(engine::TypeInfo<Burner>& t) {
    t.Base<engine::Script>();
    // Heat is registered through Message and the rest through Method; the tests send both kinds by
    // name in the same way.
    t.Message("Heat", &Burner::Heat);
    t.Method("Ignite", &Burner::Ignite);
    t.Method("Label", &Burner::Label);
    t.Method("Hold", &Burner::Hold);
}
ENGINE_REGISTER(Burner)

class Pot : public engine::Script {
    ENGINE_COMPONENT(Pot)

public:
    void Heat(int level) { Heard().push_back(engine::Str(name(), ".Pot.Heat(", level, ")")); }
};
void Pot::Describe(engine::TypeInfo<Pot>& t) {
    t.Base<engine::Script>();
    t.Message("Heat", &Pot::Heat);
}
ENGINE_REGISTER(Pot)

class Plate : public engine::Script {
    ENGINE_COMPONENT(Plate)
};
// Registers no operation of its own. Its place between Burner and Pot on the stove makes a send
// step over a component that has no handler.
void Plate::Describe(engine::TypeInfo<Plate>& t) {
    t.Base<engine::Script>();
}
ENGINE_REGISTER(Plate)

// Owns an event, the way a button owns its click.
class Switch : public engine::Script {
    ENGINE_COMPONENT(Switch)

public:
    Event<> flipped;
    // Frees the component, and with it the event it holds, from inside one of its own methods, so
    // nothing may touch a member after this call.
    void Scrap() { World::DestroyImmediate(this); }
};
void Switch::Describe(engine::TypeInfo<Switch>& t) {
    t.Base<engine::Script>();
    t.Method("Scrap", &Switch::Scrap);
}
ENGINE_REGISTER(Switch)

class MessageTest : public testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // The list is static and outlives a test, so leftovers from the previous test have to go
        // before the first expectation.
        Heard().clear();
        stove = GameObject::Create("Stove");
        burner = stove->AddComponent<Burner>();
        stove->AddComponent<Plate>();
        pot = stove->AddComponent<Pot>();
        // Another object with a matching handler: a message that leaked out of the stove would
        // show up as a "Neighbour." entry.
        GameObject::Create("Neighbour")->AddComponent<Burner>();
    }
    GameObject* stove;
    // Plain pointers, which dangle once a test destroys the component. A test that needs to see
    // the destruction holds a Ref instead.
    Burner* burner;
    Pot* pot;
};

TEST_F(MessageTest, ReachesEveryHandlerOnTheObjectOnly) {
    stove->SendMessage("Heat", 3);
    EXPECT_EQ(Take(), "Stove.Burner.Heat(3) Stove.Pot.Heat(3)");
    // Pot has no Ignite, so the entry from the Burner proves that the send went through the object
    // and not just to the pot.
    pot->SendMessage("Ignite");
    EXPECT_EQ(Take(), "Stove.Burner.Ignite") << "a component sends to every component of its object";
    stove->SendMessage("Label", std::string("hot"));
    stove->SendMessage("Hold", stove);
    EXPECT_EQ(Take(), "Stove.Burner.Label(hot) Stove.Burner.Hold(Stove)");

    stove->SendMessage("Wash");
    stove->SendMessage("Wash", 1);
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(Log::ErrorCount(), 0) << "a message nobody handles is dropped quietly";

    // Disabled components still hear it; inactive objects do not.
    burner->SetEnabled(false);
    stove->SendMessage("Ignite");
    EXPECT_EQ(Take(), "Stove.Burner.Ignite");
    stove->SetActive(false);
    stove->SendMessage("Heat", 1);
    // The child's own active flag is never cleared; it is silent because its parent is inactive.
    auto* child = GameObject::Create("Child", stove->transform());
    child->AddComponent<Pot>();
    child->SendMessage("Heat", 1);
    EXPECT_EQ(Take(), "");
}

TEST_F(MessageTest, WrongArgumentsAreErrorsNamingTypeAndOperation) {
    using Errors = std::vector<std::string>;
    struct Case {
        const char* method;
        // An empty Value means no argument at all, which differs from a null object pointer: Heat
        // rejects the first, Hold accepts the second. A float passes as an int only when it is
        // whole, so 2.0 arrives as 2 while 2.5 is an error.
        Value arg;
        Errors errors;  // each handler checks its own argument
    } cases[] = {
        {"Heat",
         Value("hot"),
         {"Burner.Heat: expects int, got string \"hot\"", "Pot.Heat: expects int, got string \"hot\""}},
        {"Heat",
         Value(),
         {"Burner.Heat: expects int, got no argument", "Pot.Heat: expects int, got no argument"}},
        {"Heat",
         Value(2.5f),
         {"Burner.Heat: expects int, got float 2.5", "Pot.Heat: expects int, got float 2.5"}},
        {"Ignite", Value(1), {"Burner.Ignite: takes no argument, got int 1"}},
        {"Label", Value(true), {"Burner.Label: expects string, got bool true"}},
        {"Hold", Value(static_cast<engine::Object*>(nullptr)), {}},
        {"Hold", Value(burner), {}},
        {"Heat", Value(2.0f), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // Clears the errors of the previous case, so that the exact list compared below belongs to
        // this case alone.
        Log::Reset();
        for (const auto& e : c.errors) Log::ExpectError(e);
        stove->SendMessage(c.method, c.arg);
        EXPECT_EQ(Log::Errors(), c.errors);
        EXPECT_EQ(Log::UnexpectedErrorCount(), 0);
    }
    // The rejected calls left no entry, so the string holds just the last three cases. Heat(2)
    // appears twice because both Burner and Pot handle it.
    EXPECT_EQ(Take(),
              "Stove.Burner.Hold(null) Stove.Burner.Hold(Stove) Stove.Burner.Heat(2) Stove.Pot.Heat(2)");
}

TEST_F(MessageTest, HandlerThatDestroysTheNextReceiver) {
    auto* next = stove->AddComponent<Burner>();
    // The stove now holds burner, plate, pot and next. Burner hears Heat and destroys pot, which
    // has not been reached yet and must be skipped; next then hears it and destroys burner, which
    // has already run. That leaves two entries and one Burner.
    burner->destroyOnHeat = pot;
    next->destroyOnHeat = burner;
    Ref<Pot> potRef = pot;
    stove->SendMessage("Heat", 1);
    EXPECT_EQ(Take(), "Stove.Burner.Heat(1) Stove.Burner.Heat(1)");
    EXPECT_FALSE(potRef);
    EXPECT_EQ(stove->GetComponents<Burner>().size(), 1u);
}

TEST_F(MessageTest, EventListenersAddedAtRunTime) {
    Event<> clicked;
    std::string seen;
    clicked.AddListener([&] { seen += "a"; });
    clicked.AddListener([&] {
        seen += "b";
        // Each run of this listener adds another "c". The first Invoke gives "ab", the second
        // "abc" plus one more addition, so the count is a, b and two c's, which makes 4.
        clicked.AddListener([&] { seen += "c"; });
    });
    clicked.Invoke();
    EXPECT_EQ(seen, "ab") << "a listener added while invoking waits for the next time";
    clicked.Invoke();
    EXPECT_EQ(seen, "ababc");
    EXPECT_EQ(clicked.listenerCount(), 4u);
    clicked.RemoveAllListeners();
    clicked.Invoke();
    EXPECT_EQ(seen, "ababc");

    Event<int> scored;
    int total = 0;
    scored.AddListener([&](int n) { total += n; });
    scored.AddListener([&](int n) {
        total *= 10;
        // Empties the list while it is being run. The first Invoke makes total 4 and then 40; had
        // the listeners stayed, the second would give (40 + 4) * 10 = 440.
        scored.RemoveAllListeners();
    });
    scored.Invoke(4);
    scored.Invoke(4);
    EXPECT_EQ(total, 40);
}

TEST_F(MessageTest, AListenerBoundToItsOwnerIsUnheardOnceTheOwnerIsGone) {
    Event<> clicked;
    Event<int> scored;
    std::string seen;
    // The first argument ties the listener to the burner's lifetime; the callback itself never
    // uses the burner.
    clicked.AddListener(burner, [&] { seen += "b"; });
    clicked.AddListener([&] { seen += "-"; });
    scored.AddListener(burner, [&](int n) { seen += std::to_string(n); });
    clicked.Invoke();
    scored.Invoke(7);
    EXPECT_EQ(seen, "b-7");
    World::DestroyImmediate(burner);
    clicked.Invoke();
    scored.Invoke(7);
    EXPECT_EQ(seen, "b-7-") << "only the unbound listener is heard";
}

// Builds a bound call by hand. A null type leaves the method null too. hasArg is kept apart from
// arg so that a call can insist on an empty argument instead of falling back to the event's.
PersistentCall Bound(engine::Object* target, const engine::TypeDescriptor* type, const char* method,
                     Value arg = {}, bool hasArg = false) {
    PersistentCall call;
    call.target.Set(target);
    call.type = type;
    call.method = type ? type->FindMethod(method) : nullptr;
    call.hasArg = hasArg;
    call.arg = arg;
    return call;
}

TEST_F(MessageTest, PersistentCallsRunFirst) {
    Event<int> heated;
    // Added before the bound calls, yet expected last.
    heated.AddListener([](int n) { Heard().push_back(engine::Str("listener(", n, ")")); });
    heated.persistentCalls().push_back(Bound(burner, &Burner::StaticType(), "Heat"));
    heated.persistentCalls().push_back(Bound(pot, &Pot::StaticType(), "Heat", 9, true));
    // hasArg with an empty Value means a call without an argument. Ignite takes none, so the
    // event's 5 must not be handed to it.
    heated.persistentCalls().push_back(Bound(burner, &Burner::StaticType(), "Ignite", {}, true));
    heated.Invoke(5);
    EXPECT_EQ(Take(), "Stove.Burner.Heat(5) Stove.Pot.Heat(9) Stove.Burner.Ignite listener(5)")
        << "a bound call uses its own argument when it has one, else the event's";

    // A bound call to an object's own operation.
    Event<> closed;
    auto* panel = GameObject::Create("Panel");
    closed.persistentCalls().push_back(Bound(panel, &GameObject::StaticType(), "SetActive", false, true));
    closed.Invoke();
    EXPECT_FALSE(panel->activeSelf());

    // A target that is gone is skipped; a wrong argument is an error naming type and operation.
    World::DestroyImmediate(pot);
    heated.Invoke(1);
    EXPECT_EQ(Take(), "Stove.Burner.Heat(1) Stove.Burner.Ignite listener(1)");
    Event<std::string> labelled;
    // The call has no argument of its own, so the event's string goes to Heat, which wants an int.
    labelled.persistentCalls().push_back(Bound(burner, &Burner::StaticType(), "Heat"));
    Log::ExpectError("Burner.Heat: expects int, got string \"x\"");
    labelled.Invoke("x");
    EXPECT_EQ(Log::ErrorCount(), 1);
    EXPECT_EQ(Take(), "");
}

// A bound call may take away the very component that owns the event; the listeners
// added at run time still run, from the copy taken before.
TEST_F(MessageTest, BoundCallThatDestroysTheEventsOwner) {
    auto* sw = GameObject::Create("Switch")->AddComponent<Switch>();
    Ref<Switch> ref = sw;
    sw->flipped.persistentCalls().push_back(Bound(sw, &Switch::StaticType(), "Scrap"));
    sw->flipped.persistentCalls().push_back(Bound(burner, &Burner::StaticType(), "Ignite"));
    sw->flipped.AddListener([] { Heard().push_back("listener"); });
    // The first bound call destroys sw and the event being invoked, so sw must not be used after
    // this line; ref reports the destruction instead.
    sw->flipped.Invoke();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Take(), "Stove.Burner.Ignite listener");
}

// A call put together by hand may leave out the type; the target's own type serves.
TEST_F(MessageTest, PersistentCallWithoutAType) {
    Event<> e;
    PersistentCall call = Bound(burner, &Burner::StaticType(), "Ignite");
    // The method found by Bound() stays set; only the type is taken away.
    call.type = nullptr;
    e.persistentCalls().push_back(call);
    e.Invoke();
    EXPECT_EQ(Take(), "Stove.Burner.Ignite");
}

}  // namespace
