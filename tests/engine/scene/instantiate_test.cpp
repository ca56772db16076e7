/*
 * Checks copying of object trees, both from live objects and from template files. The fixture
 * builds a pot with a lid and an inactive steam object, whose probes refer to each other and to a
 * stove outside the tree. The tests then copy it and look at values, references, event calls and
 * the moment of waking. References within the copied tree must move to the copies, while those
 * leading out of it stay as they are. The failure tests check that a refused copy returns null,
 * logs its reason and, where they count roots, leaves none behind.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "scene_test_support.h"

using namespace engine;
using namespace scene_test;

namespace {

// Pot (probe) > Lid (probe, rect), Pot > Steam (inactive); Stove stays outside the copy.
class InstantiateTest : public testing::Test {
protected:
    // World and the list of events outlive a single test, so both are reset before anything is
    // built.
    void SetUp() override {
        World::Reset();
        SceneProbe::Events().clear();
        SceneManager::Configure(kFixtures);

        stove = GameObject::Create("Stove");
        outside = stove->AddComponent<SceneProbe>();
        pot = GameObject::Create("Pot", stove->transform());
        pot->SetTag("Cookware");
        pot->transform()->SetLocalPosition({3, 4, 5});
        pot->transform()->SetLocalEulerAngles({0, 0, 30});
        pot->transform()->SetLocalScale({2, 2, 1});
        lid = GameObject::Create("Lid", pot->transform());
        lid->transform()->MakeRect();
        lid->transform()->SetAnchors({0, 0}, {1, 0});
        lid->transform()->SetPivot({0.5f, 0});
        lid->transform()->SetSizeDelta({-10, 40});
        lid->transform()->SetAnchoredPosition({7, 8});
        GameObject* steam = GameObject::Create("Steam", pot->transform());
        // Steam starts inactive so that the copy can be checked for keeping that state.
        steam->SetActive(false);

        a = pot->AddComponent<SceneProbe>();
        b = lid->AddComponent<SceneProbe>();
        a->count = 11;
        a->label = "soup";
        a->tint = {0.5f, 0.25f, 1, 1};
        a->mood = Mood::Angry;
        a->sprite = Sprite("kitchen/pot");
        a->numbers = {4, 5};
        a->peer = b;       // inside: remapped
        a->other = stove;  // outside: kept
        a->spot = steam->transform();
        // One friend lies inside the pot and one outside, so a single list needs both treatments.
        a->friends = {b, outside};
        a->clicked.persistentCalls().push_back(Call(b, "Hit"));
        // No argument is bound here, so Add receives whatever the event is invoked with.
        a->picked.persistentCalls().push_back(Call(outside, "Add"));
        PersistentCall point = Call(b, "Point");
        point.hasArg = true;
        // The argument is the pot's own probe, which lies inside the copied tree; it tests that
        // bound arguments are remapped and not just targets.
        point.arg = Value(static_cast<Object*>(a));
        a->clicked.persistentCalls().push_back(point);
        a->clicked.AddListener([] {});  // run-time listeners belong to the original only
        b->peer = a;
        b->SetEnabled(false);
        // Drops whatever the originals logged while being built, so that later checks see events
        // of the copies alone.
        SceneProbe::Events().clear();
    }

    // Leaves hasArg untouched; a caller that wants a bound argument sets hasArg and arg itself, as
    // the "Point" call does.
    static PersistentCall Call(SceneProbe* target, const char* method) {
        PersistentCall c;
        c.target.Set(target);
        c.type = &SceneProbe::StaticType();
        c.method = c.type->FindMethod(method);
        return c;
    }

    GameObject* stove = nullptr;
    GameObject* pot = nullptr;
    GameObject* lid = nullptr;
    SceneProbe* outside = nullptr;
    SceneProbe* a = nullptr;
    SceneProbe* b = nullptr;
};

TEST_F(InstantiateTest, CopiesTheSubtreeWithEveryField) {
    GameObject* copy = Instantiate(pot);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Pot");
    EXPECT_EQ(copy->tag(), "Cookware");
    EXPECT_EQ(copy->Parent(), nullptr) << "no parent: a root of the active scene";
    EXPECT_EQ(copy->scene(), World::activeScene());
    ASSERT_EQ(copy->transform()->childCount(), 2);
    // Children are fetched by index, so this also checks that the copy keeps their order: Lid was
    // created before Steam.
    GameObject* lidCopy = copy->transform()->GetChild(0)->gameObject();
    GameObject* steamCopy = copy->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(lidCopy->name(), "Lid");
    EXPECT_FALSE(steamCopy->activeSelf());

    auto* ac = copy->GetComponent<SceneProbe>();
    auto* bc = lidCopy->GetComponent<SceneProbe>();
    ASSERT_TRUE(ac && bc);
    EXPECT_NE(ac, a);
    EXPECT_EQ(ac->count, 11);
    EXPECT_EQ(ac->label, "soup");
    EXPECT_EQ(ac->tint, a->tint);
    EXPECT_EQ(ac->mood, Mood::Angry);
    EXPECT_EQ(ac->sprite.path(), "kitchen/pot");
    EXPECT_EQ(ac->numbers, (std::vector<int>{4, 5}));
    EXPECT_FALSE(bc->enabled());

    // Local pose kept; the rect keeps its own values.
    EXPECT_TRUE(Near(copy->transform()->localPosition(), {3, 4, 5}));
    EXPECT_NEAR(copy->transform()->localEulerAngles().z, 30, 1e-4);
    EXPECT_EQ(copy->transform()->localScale(), Vec3(2, 2, 1));
    Transform* lt = lidCopy->transform();
    ASSERT_TRUE(lt->isRect());
    EXPECT_EQ(lt->anchorMin(), Vec2(0, 0));
    EXPECT_EQ(lt->anchorMax(), Vec2(1, 0));
    EXPECT_EQ(lt->pivot(), Vec2(0.5f, 0));
    EXPECT_EQ(lt->sizeDelta(), Vec2(-10, 40));
    EXPECT_EQ(lt->anchoredPosition(), Vec2(7, 8));
}

// Follows each kind of reference through the copy: single fields, a transform, list elements,
// event targets and event arguments.
TEST_F(InstantiateTest, InnerRefsPointAtTheCopiesOuterOnesAreKept) {
    GameObject* copy = Instantiate(pot);
    ASSERT_TRUE(copy);
    auto* ac = copy->GetComponent<SceneProbe>();
    auto* bc = copy->transform()->Find("Lid")->gameObject()->GetComponent<SceneProbe>();

    EXPECT_EQ(ac->peer.get(), bc);
    EXPECT_EQ(bc->peer.get(), ac);
    EXPECT_EQ(ac->other.get(), stove);
    EXPECT_EQ(ac->spot.get(), copy->transform()->Find("Steam"));
    ASSERT_EQ(ac->friends.size(), 2u);
    EXPECT_EQ(ac->friends[0].get(), bc);
    EXPECT_EQ(ac->friends[1].get(), outside);
    // The original is untouched.
    EXPECT_EQ(a->peer.get(), b);
    EXPECT_EQ(a->friends[0].get(), b);

    // The two persistent calls do not count as listeners; the lambda added in SetUp would, and it
    // must not be carried over.
    EXPECT_EQ(ac->clicked.listenerCount(), 0u);
    ac->clicked.Invoke();
    // The lid's copy is disabled like its original, and the call reaches it all the same.
    EXPECT_EQ(bc->hits, 1);
    EXPECT_EQ(bc->pointed, ac) << "an object argument inside the copy is remapped too";
    // The original lid staying at 0 proves that the copied event no longer points at it.
    EXPECT_EQ(b->hits, 0);
    ac->picked.Invoke(3);
    EXPECT_EQ(outside->added, 3);
}

TEST_F(InstantiateTest, TheCopyWakesUnderItsParentOnceItsFieldsAreSet) {
    GameObject* shelf = GameObject::Create("Shelf");
    GameObject* copy = Instantiate(pot, shelf->transform());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Parent(), shelf);
    // The logged paths already begin with Shelf, so the parent is attached before anything wakes.
    // Lid's probe is disabled and still wakes, after its parent.
    EXPECT_EQ(SceneProbe::Events(), (std::vector<std::string>{"awake Shelf/Pot", "awake Shelf/Pot/Lid"}));
    auto* ac = copy->GetComponent<SceneProbe>();
    EXPECT_EQ(ac->countAtAwake, 11);
    // Pot wakes before Lid, yet already sees Lid's copy as its peer: references across the whole
    // tree are remapped before the first object wakes.
    EXPECT_EQ(ac->peerAtAwake, copy->transform()->Find("Lid")->gameObject()->GetComponent<SceneProbe>());
}

// Passing a component copies its whole game object, children included, and returns the component
// on the copy that corresponds to the one given.
TEST_F(InstantiateTest, TheTypedFormReturnsTheMatchingComponent) {
    SceneProbe* bc = Instantiate(b, stove->transform());
    ASSERT_TRUE(bc);
    EXPECT_NE(bc, b);
    EXPECT_EQ(bc->gameObject()->name(), "Lid");
    EXPECT_EQ(bc->gameObject()->Parent(), stove);
    EXPECT_EQ(bc->peer.get(), a) << "the pot was not copied, so the ref stays";
    Transform* t = Instantiate(lid->transform());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->gameObject()->name(), "Lid");
    EXPECT_NE(t, lid->transform());
}

TEST_F(InstantiateTest, ComponentsThatCannotBeCreatedStopTheCopy) {
    // The component sits on the child, so the copy has to fail as a whole although Pot itself
    // could be copied. It is handed in ready-made because its type cannot be created by the
    // engine.
    lid->AddComponent(std::make_unique<SceneSealed>(1));
    const size_t roots = World::activeScene()->rootCount();
    Log::ExpectError("SceneSealed");
    EXPECT_EQ(Instantiate(pot), nullptr);
    EXPECT_EQ(Log::Errors(),
              (std::vector<std::string>{
                  "Instantiate \"Stove/Pot/Lid\": SceneSealed cannot be copied (it has no way to "
                  "be created)"}));
    // An unparented copy would have become a root of the active scene, so an unchanged count shows
    // that no partial copy was left there.
    EXPECT_EQ(World::activeScene()->rootCount(), roots);
    EXPECT_TRUE(SceneProbe::Events().empty()) << "nothing of the failed copy woke";
}

TEST_F(InstantiateTest, NullOrDestroyedOriginalsAreErrors) {
    Log::ExpectError("Instantiate");
    // The cast selects the GameObject form of Instantiate, which a bare nullptr would not name.
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    Destroy(pot);
    EXPECT_EQ(Instantiate(pot), nullptr);
    // Destroying the pot covers its components too: copying through its probe is refused just as
    // copying the pot is.
    EXPECT_EQ(Instantiate(a), nullptr);
    EXPECT_EQ(Log::ErrorCount(), 3);
}

TEST_F(InstantiateTest, TemplatesBuildWithTheirOwnRefs) {
    GameObject* frame = Instantiate(Template("Prefabs/Frame"), stove->transform());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Path(), "Stove/Frame");
    auto* fp = frame->GetComponent<SceneProbe>();
    auto* music = frame->transform()->Find("Settings/Music")->gameObject()->GetComponent<SceneProbe>();
    // The two probes refer to each other, so one of the references must point to an object that
    // comes later in the template.
    EXPECT_EQ(fp->peer.get(), music);
    EXPECT_EQ(music->peer.get(), fp);
    EXPECT_EQ(frame->transform()->Find("Badge")->gameObject()->GetComponent<SceneProbe>()->count, 42);
    EXPECT_EQ(fp->peerAtAwake, music);
    // Two copies are apart from each other.
    GameObject* again = Instantiate(Template("Prefabs/Frame"));
    ASSERT_TRUE(again);
    // If both copies shared references, the second frame's peer would be the first frame's music
    // probe.
    EXPECT_NE(again->GetComponent<SceneProbe>()->peer.get(), music);
}

TEST_F(InstantiateTest, BadTemplatesAreErrors) {
    const size_t roots = World::activeScene()->rootCount();
    // Both messages contain this text, so one announcement ahead of the calls covers the two
    // failures.
    Log::ExpectError("Prefabs/");
    EXPECT_EQ(Instantiate(Template("Prefabs/Nope")), nullptr);
    EXPECT_EQ(Instantiate(Template("Prefabs/Broken")), nullptr);
    // The first template has no file at all; the second is found and fails on a field its
    // component lacks, which the message gives as file, object and field.
    EXPECT_EQ(Log::Errors(),
              (std::vector<std::string>{"Prefabs/Nope.json: no such template",
                                        "Prefabs/Broken.json: Broken: SceneProbe.nope: no such field"}));
    EXPECT_EQ(World::activeScene()->rootCount(), roots);
}

}  // namespace
