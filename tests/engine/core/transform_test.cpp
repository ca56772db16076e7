/*
 * Checks positions, rotations, scales, parenting and rect layout of engine transforms against
 * answers worked out another way. A chain of poses is built twice, as real objects by Build and as
 * plain matrix arithmetic by ModelPoint, and the two must agree within a tolerance; other tests
 * compare with numbers worked out by hand. The world is shared state, so the fixture resets it
 * before each test. In the rect tests a child's place and size derive from its parent's size, so
 * they change when only the parent is touched.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using engine::GameObject;
using engine::Log;
using engine::Quat;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// An independent 3x3 model of the pose maths: rows of a rotation matrix built from the
// three axis rotations, so the quaternion code is checked against plain matrices.
struct Mat3 {
    // Row first, then column; vectors are columns, so each result component is one row dotted with
    // the vector.
    float m[3][3];
    Vec3 operator*(Vec3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // With column vectors (A * B) * v equals A * (B * v), so the right-hand factor acts on the
    // vector first.
    Mat3 operator*(const Mat3& o) const {
        // Must start at zero, because the loop adds into each cell.
        Mat3 r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k) r.m[i][j] += m[i][k] * o.m[k][j];
        return r;
    }
};

// A positive angle turns y towards z: at 90 degrees c is 0 and s is 1, so (0, 1, 0) becomes (0, 0,
// 1).
Mat3 RotX(float deg) {
    float c = std::cos(deg * engine::kDeg2Rad), s = std::sin(deg * engine::kDeg2Rad);
    return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}
// A positive angle turns z towards x, which is why the minus sign sits in the bottom row here: at
// 90 degrees (0, 0, 1) becomes (1, 0, 0).
Mat3 RotY(float deg) {
    float c = std::cos(deg * engine::kDeg2Rad), s = std::sin(deg * engine::kDeg2Rad);
    return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}
// A positive angle turns x towards y, counter-clockwise in the 2D plane.
Mat3 RotZ(float deg) {
    float c = std::cos(deg * engine::kDeg2Rad), s = std::sin(deg * engine::kDeg2Rad);
    return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}
// Z first, then X, then Y.
Mat3 EulerMatrix(Vec3 e) {
    // The rightmost factor meets the vector first, so the product reads backwards from the order
    // in which the turns apply.
    return RotY(e.y) * RotX(e.x) * RotZ(e.z);
}

// One link of a parent chain, relative to the link before it. Scale defaults to one so that a case
// can leave it out.
struct Pose {
    Vec3 position;
    Vec3 euler;
    Vec3 scale{1, 1, 1};
};

// Carries a point from the leaf's space to the world: at each link it scales, then rotates, then
// moves, starting at the last pose and ending at the root. The index is tested before it is
// decremented, so the unsigned counter stops after 0 and an empty chain returns p unchanged. For
// the first chain below, the origin goes to (1, 0, 0), doubles to (2, 0, 0), turns to (0, 2, 0)
// and lands at (10, 2, 0).
Vec3 ModelPoint(const std::vector<Pose>& chain, Vec3 p) {
    for (size_t i = chain.size(); i-- > 0;)
        p = chain[i].position + EulerMatrix(chain[i].euler) * Vec3::Scale(chain[i].scale, p);
    return p;
}

// A macro, so that a failure is reported at the caller's line. Each argument is copied once, so an
// expression with side effects runs a single time, and the do-while makes it one statement that
// can follow a for without braces. Expected values are written Vec3(...), since the preprocessor
// would split a bare brace list at its commas.
#define EXPECT_VEC_NEAR(a, b, eps)           \
    do {                                     \
        Vec3 a_ = (a), b_ = (b);             \
        EXPECT_NEAR(a_.x, b_.x, eps) << "x"; \
        EXPECT_NEAR(a_.y, b_.y, eps) << "y"; \
        EXPECT_NEAR(a_.z, b_.z, eps) << "z"; \
    } while (0)

// False for NaN as well as for infinity, the two things a division by a zero scale can leave
// behind.
bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Makes one object per pose, each the child of the one before, and returns the leaf; chain[0]
// becomes a root because parent starts out null. An empty chain gives null.
Transform* Build(const std::vector<Pose>& chain) {
    Transform* parent = nullptr;
    for (size_t i = 0; i < chain.size(); ++i) {
        auto* go = GameObject::Create(engine::Str("level", i), parent);
        Transform* t = go->transform();
        t->SetLocalPosition(chain[i].position);
        t->SetLocalEulerAngles(chain[i].euler);
        t->SetLocalScale(chain[i].scale);
        parent = t;
    }
    return parent;
}

class TransformTest : public testing::Test {
protected:
    // Without a fresh world, roots left by an earlier test would shift the sibling indexes that a
    // later one expects.
    void SetUp() override { World::Reset(); }
};

// The turns are chosen so that another order gives another answer. For (90, 90, 0), turning about
// Y first would leave (0, 1, 0) where it is, and X would then lift it to (0, 0, 1) instead of (1,
// 0, 0).
TEST_F(TransformTest, EulerAnglesApplyZThenXThenY) {
    struct Case {
        Vec3 euler, in, out;
    } cases[] = {
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},  // X lifts y to z, then Y turns z to x
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // Z turns x to y, then X lifts y to z
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // 2D: counter-clockwise
        {{0, 0, -90}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::Str(c.euler.x, " ", c.euler.y, " ", c.euler.z));
        EXPECT_VEC_NEAR(Quat::Euler(c.euler).Rotate(c.in), c.out, 1e-5f);
    }
}

// Several sets of angles can describe one rotation, above all at X = 90 or -90, where Y and Z turn
// about the same line. The angles from ToEuler are therefore judged by what they do to points and
// not compared with the input.
TEST_F(TransformTest, EulerAnglesReadBackAsTheSameRotation) {
    const Vec3 eulers[] = {{0, 0, 30},  {10, 20, 30}, {-45, 170, -10},
                           {90, 30, 0}, {-90, 0, 45}, {300, 200, 100}};
    // Where two axes go settles the whole rotation; the third probe mixes all three components.
    const Vec3 probes[] = {{1, 0, 0}, {0, 1, 0}, {0.3f, -0.7f, 2}};
    for (Vec3 e : eulers) {
        SCOPED_TRACE(engine::Str(e.x, " ", e.y, " ", e.z));
        Transform* t = GameObject::Create("Turned")->transform();
        t->SetLocalEulerAngles(e);
        Vec3 stored = t->localEulerAngles();
        // Adding 720 keeps the operand of fmod positive, and whole turns then drop out: -10 stored
        // as 350 gives 360 + 720 = 1080, which leaves 0.
        EXPECT_NEAR(std::fmod(stored.z - e.z + 720, 360), 0, 1e-3f) << "stored as given, wrapped to [0, 360)";
        Vec3 back = Quat::Euler(e).ToEuler();
        for (float a : {back.x, back.y, back.z}) {
            // The range is half open: a full turn has to come back as 0, not as 360.
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // The reference is the matrix of the original angles, so an error shared by Euler and
        // ToEuler cannot cancel itself out.
        for (Vec3 p : probes) EXPECT_VEC_NEAR(Quat::Euler(back).Rotate(p), EulerMatrix(e) * p, 1e-3f);
    }
}

// The chains grow harder: a plain 2D parent, three levels with uneven scales, then turns about all
// three axes. An uneven scale above a turned child shears it, which no single position, rotation
// and scale can hold, so points have to pass through each parent in turn.
TEST_F(TransformTest, WorldPoseFollowsAChainOfRotatedAndScaledParents) {
    const std::vector<std::vector<Pose>> chains = {
        {{{10, 0, 0}, {0, 0, 90}, {2, 2, 1}}, {{1, 0, 0}, {0, 0, 0}}},
        {{{5, -3, 1}, {0, 0, 30}, {2, 0.5f, 1}},
         {{1, 2, 0}, {0, 0, -75}, {3, 1, 1}},
         {{-4, 1, 2}, {0, 0, 10}}},
        {{{1, 2, 3}, {10, 20, 30}, {1.5f, 1.5f, 1.5f}}, {{0, 1, 0}, {-40, 5, 90}, {2, 1, 0.5f}}},
    };
    const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {-2.5f, 4, 1}};
    for (size_t i = 0; i < chains.size(); ++i) {
        SCOPED_TRACE(engine::Str("chain ", i));
        Transform* leaf = Build(chains[i]);
        for (Vec3 p : points) {
            Vec3 world = ModelPoint(chains[i], p);
            EXPECT_VEC_NEAR(leaf->TransformPoint(p), world, 1e-3f);
            // The way back exists because no pose in these chains has a zero scale.
            EXPECT_VEC_NEAR(leaf->InverseTransformPoint(world), p, 1e-3f);
        }
        // An object's position is where its own origin lands, hence the zero point.
        EXPECT_VEC_NEAR(leaf->position(), ModelPoint(chains[i], {}), 1e-3f);

        // Setting the world pose and reading it back goes through every parent.
        leaf->SetPosition({7, -8, 9});
        EXPECT_VEC_NEAR(leaf->position(), Vec3(7, -8, 9), 1e-3f);
        Quat target = Quat::Euler({0, 0, 123});
        leaf->SetRotation(target);
        // A quaternion and its negative are the same turn, so the effect on two axes is compared
        // and not the components.
        EXPECT_VEC_NEAR(leaf->rotation().Rotate({1, 0, 0}), target.Rotate({1, 0, 0}), 1e-4f);
        EXPECT_VEC_NEAR(leaf->rotation().Rotate({0, 1, 0}), target.Rotate({0, 1, 0}), 1e-4f);
    }
}

TEST_F(TransformTest, KnownPoseThroughARotatedScaledParent) {
    Transform* parent = GameObject::Create("Parent")->transform();
    parent->SetLocalPosition({10, 0, 5});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    Transform* child = GameObject::Create("Child", parent)->transform();
    child->SetLocalPosition({1, 0, 3});
    child->SetLocalEulerAngles({0, 0, 45});
    // Local (1, 0, 3) is scaled to (2, 0, 3), turned to (0, 2, 3), then moved by (10, 0, 5).
    EXPECT_VEC_NEAR(child->position(), Vec3(10, 2, 8), 1e-5f);
    EXPECT_NEAR(child->eulerAngles().z, 135, 1e-3f);
    EXPECT_VEC_NEAR(child->lossyScale(), Vec3(2, 2, 1), 1e-6f);
    // A direction takes the rotation but neither scale nor position: x turned by 90 + 45 degrees,
    // still of length one under a parent scaled by 2.
    EXPECT_VEC_NEAR(child->TransformDirection({1, 0, 0}), Vec3(-0.70710678f, 0.70710678f, 0), 1e-5f);
}

// 2D objects often carry a z scale of 0; x and y must come out right and nothing may
// turn into NaN, in either direction or when re-parenting.
TEST_F(TransformTest, ZeroZScaleKeepsTwoDimensionalMathsFinite) {
    Transform* flat = GameObject::Create("Flat")->transform();
    flat->SetLocalPosition({3, 4, 0});
    flat->SetLocalEulerAngles({0, 0, 90});
    flat->SetLocalScale({2, 2, 0});
    Transform* child = GameObject::Create("Child", flat)->transform();
    child->SetLocalPosition({1, 1, 7});

    // Local (1, 1, 7) is scaled to (2, 2, 0), turned to (-2, 2, 0), then moved by (3, 4, 0).
    EXPECT_VEC_NEAR(child->position(), Vec3(1, 6, 0), 1e-5f);
    // The zero scale has discarded z, so going back only x and y can be recovered; z merely has to
    // be finite.
    Vec3 back = flat->InverseTransformPoint({1, 6, 0});
    EXPECT_TRUE(Finite(back));
    EXPECT_NEAR(back.x, 1, 1e-5f);
    EXPECT_NEAR(back.y, 1, 1e-5f);

    // Undoing the parent takes (5, 4) to (2, 0), then (0, -2), then (0, -1). Local z has no
    // answer, since whatever it is lands on 0.
    child->SetPosition({5, 4, 0});
    EXPECT_TRUE(Finite(child->localPosition()));
    EXPECT_VEC_NEAR(child->position(), Vec3(5, 4, 0), 1e-5f);
    EXPECT_NEAR(child->localPosition().z, 7, 1e-6f) << "a flattened axis keeps its local value";

    Transform* loose = GameObject::Create("Loose")->transform();
    loose->SetLocalPosition({-1, 2, 0.5f});
    loose->SetLocalScale({3, 3, 1});
    // Keeping the world pose gives local x and y of (-1, 2) and a local x scale of 3 / 2 = 1.5,
    // which the parent doubles back to 3.
    loose->SetParent(flat, true);
    EXPECT_TRUE(Finite(loose->localPosition()));
    EXPECT_TRUE(Finite(loose->localScale()));
    EXPECT_NEAR(loose->position().x, -1, 1e-5f);
    EXPECT_NEAR(loose->position().y, 2, 1e-5f);
    EXPECT_NEAR(loose->lossyScale().x, 3, 1e-5f);
    EXPECT_NEAR(loose->localScale().z, 1, 1e-6f) << "a scale cannot be recovered through a zero; keep it";

    // Only x and y are compared after leaving, because the world z was flattened while the object
    // hung under the zero scale.
    loose->SetParent(nullptr, true);
    EXPECT_TRUE(Finite(loose->localPosition()));
    EXPECT_NEAR(loose->localPosition().x, -1, 1e-5f);
    EXPECT_NEAR(loose->localPosition().y, 2, 1e-5f);
}

TEST_F(TransformTest, SetParentKeepsEitherTheWorldPoseOrTheLocalValues) {
    Transform* a = GameObject::Create("A")->transform();
    a->SetLocalPosition({4, 0, 0});
    a->SetLocalEulerAngles({0, 0, 90});
    a->SetLocalScale({2, 2, 2});
    Transform* b = GameObject::Create("B")->transform();
    b->SetLocalPosition({1, 1, 1});
    b->SetLocalEulerAngles({0, 0, 30});
    b->SetLocalScale({4, 4, 4});

    // Keeping the world pose means rewriting the local values: scale becomes 4 / 2 = 2, and the
    // local turn has to make up for the parent's 90 degrees.
    b->SetParent(a, true);
    EXPECT_EQ(b->parent(), a);
    EXPECT_VEC_NEAR(b->position(), Vec3(1, 1, 1), 1e-5f);
    EXPECT_NEAR(b->eulerAngles().z, 30, 1e-3f);
    EXPECT_VEC_NEAR(b->lossyScale(), Vec3(4, 4, 4), 1e-5f);
    EXPECT_VEC_NEAR(b->localScale(), Vec3(2, 2, 2), 1e-5f);

    // Leaving with the world pose kept brings back the starting local values, which the next step
    // relies on.
    b->SetParent(nullptr, true);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_VEC_NEAR(b->localPosition(), Vec3(1, 1, 1), 1e-5f);
    EXPECT_EQ(b->root(), b);

    // Now the local values stay and the world pose moves: (1, 1, 1) doubles to (2, 2, 2), turns to
    // (-2, 2, 2), and moves by 4 along x to (2, 2, 2).
    b->SetParent(a, false);
    EXPECT_VEC_NEAR(b->localPosition(), Vec3(1, 1, 1), 1e-5f);
    EXPECT_NEAR(b->localEulerAngles().z, 30, 1e-3f);
    EXPECT_VEC_NEAR(b->position(), Vec3(2, 2, 2), 1e-5f);
    EXPECT_EQ(b->root(), a);
}

TEST_F(TransformTest, SetParentRefusesACycle) {
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B", a)->transform();
    Transform* c = GameObject::Create("C", b)->transform();
    // One expected text covers two refusals: a under its grandchild, then a under itself. Expected
    // errors still add to ErrorCount.
    Log::ExpectError("cannot become a child of its own descendant");
    a->SetParent(c);
    a->SetParent(a);
    EXPECT_EQ(Log::ErrorCount(), 2);
    // A refused call leaves the hierarchy as it was, so a is still the root above c.
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->root(), a);
    EXPECT_TRUE(c->IsChildOf(a));
    EXPECT_FALSE(a->IsChildOf(c));
}

TEST_F(TransformTest, SiblingIndexIsClampedToTheSiblingsThereAre) {
    Transform* parent = GameObject::Create("Parent")->transform();
    std::vector<Transform*> kids;
    for (const char* n : {"A", "B", "C", "D"}) kids.push_back(GameObject::Create(n, parent)->transform());
    // Spells the children's names in sibling order, so that one string shows the whole
    // arrangement.
    auto order = [&] {
        std::string s;
        for (int i = 0; i < parent->childCount(); ++i) s += parent->GetChild(i)->gameObject()->name();
        return s;
    };
    // The cases run on from one another, each starting with the order the last one left. The child
    // number picks from kids, which stays in creation order. The index is the place after the
    // child has been taken out: A to 2 in ABCD leaves BCD, then gives BCAD.
    struct Case {
        int child, index;
        const char* order;
        int readBack;
    } cases[] = {
        {0, 2, "BCAD", 2},
        {0, -5, "ABCD", 0},
        {1, 99, "ACDB", 3},
        {3, 1, "ADCB", 1},
    };
    for (const auto& c : cases) {
        kids[c.child]->SetSiblingIndex(c.index);
        EXPECT_EQ(order(), c.order) << c.child << " to " << c.index;
        EXPECT_EQ(kids[c.child]->GetSiblingIndex(), c.readBack);
    }
    kids[0]->SetAsLastSibling();
    EXPECT_EQ(order(), "DCBA");
    kids[2]->SetAsFirstSibling();
    EXPECT_EQ(order(), "CDBA");

    // Four children have indexes 0 to 3, so 4 is the first one past the end; it logs an error and
    // gives null.
    Log::ExpectError("no child at index 4");
    EXPECT_EQ(parent->GetChild(4), nullptr);

    // Roots of the scene are siblings too.
    Transform* other = GameObject::Create("Other")->transform();
    // Parent was the first root and this is the second, which holds only because the world was
    // reset.
    EXPECT_EQ(other->GetSiblingIndex(), 1);
    other->SetAsFirstSibling();
    EXPECT_EQ(other->GetSiblingIndex(), 0);
    EXPECT_EQ(parent->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, FindByPathReachesInactiveChildren) {
    Transform* stove = GameObject::Create("Stove")->transform();
    auto* pan = GameObject::Create("Pan", stove);
    auto* lid = GameObject::Create("Lid", pan->transform());
    auto* handle = GameObject::Create("Handle", lid->transform());
    // Switching off Pan also covers what hangs below it, so the lookups that follow pass through
    // inactive objects at several depths.
    pan->SetActive(false);

    EXPECT_EQ(stove->Find("Pan"), pan->transform());
    EXPECT_EQ(stove->Find("Pan/Lid/Handle"), handle->transform());
    EXPECT_EQ(pan->transform()->Find("Lid/Handle"), handle->transform());
    EXPECT_EQ(stove->Find("Lid"), nullptr) << "a path starts at the direct children";
    EXPECT_EQ(stove->Find("Pan/Spoon"), nullptr);
    // A trailing slash is not forgiven, although the same path without it is found.
    EXPECT_EQ(stove->Find("Pan/Lid/Handle/"), nullptr);
    EXPECT_EQ(handle->transform()->root(), stove);
}

// A rect's local position is its anchored position plus the point its anchors and pivot
// pick in the parent's rect.
TEST_F(TransformTest, RectLocalPositionIsOffsetByTheAnchorReference) {
    Transform* parent = GameObject::Create("Panel")->transform();
    parent->MakeRect();
    parent->SetSizeDelta({400, 200});
    parent->SetPivot({0.5f, 0.5f});

    // On each axis the pivot picks a point between anchorMin and anchorMax; its distance from the
    // parent's pivot, times the parent's size, is added to the anchored position. Second case: (0
    // - 0.5) * 400 + 10 = -190 and (0 - 0.5) * 200 + 20 = -80. Last case, x: the anchors span 0 to
    // 1 and pivot 1 picks 1, so 0.5 * 400 + 10 = 210.
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, parentPivot;
        Vec2 local;  // of anchoredPosition (10, 20)
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}},
        {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-190, -80}},
        {{1, 1}, {1, 1}, {0, 0}, {0.5f, 0.5f}, {210, 120}},
        {{0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {10, 220}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}},
        {{0, 0}, {1, 1}, {0, 0}, {0.5f, 0.5f}, {-190, -80}},  // stretched: the pivot picks the point
        {{0, 0}, {1, 0}, {1, 0.5f}, {0.5f, 0.5f}, {210, -80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::Str(c.anchorMin.x, ",", c.anchorMin.y, " ", c.anchorMax.x, ",", c.anchorMax.y,
                                 " pivot ", c.pivot.x, ",", c.pivot.y));
        parent->SetPivot(c.parentPivot);
        Transform* child = GameObject::Create("Child", parent)->transform();
        child->MakeRect();
        // Sets z ahead of the rect setters, which have to leave it alone.
        child->SetLocalPosition({0, 0, -3});
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetAnchoredPosition({10, 20});
        EXPECT_VEC_NEAR(child->localPosition(), Vec3(c.local, -3), 1e-4f);

        // The same sum run backwards: moving the local position by (5, -5) must move the anchored
        // position from (10, 20) to (15, 15).
        child->SetLocalPosition({c.local.x + 5, c.local.y - 5, 2});
        EXPECT_NEAR(child->anchoredPosition().x, 15, 1e-4f);
        EXPECT_NEAR(child->anchoredPosition().y, 15, 1e-4f);
        EXPECT_NEAR(child->localPosition().z, 2, 1e-6f);
        // Removed at once, so the next case starts from a panel with no children.
        World::DestroyImmediate(child->gameObject());
    }
}

TEST_F(TransformTest, StretchedRectGrowsWithItsParent) {
    Transform* parent = GameObject::Create("Panel")->transform();
    parent->MakeRect();
    parent->SetSizeDelta({400, 200});
    Transform* child = GameObject::Create("Fill", parent)->transform();
    child->MakeRect();
    child->SetAnchors({0, 0}, {1, 1});
    child->SetSizeDelta({-20, -40});
    child->SetAnchoredPosition({0, 0});

    // The size is the span between the anchors plus sizeDelta: 400 - 20 = 380 and 200 - 40 = 160.
    // The rect is measured from the pivot, so a centred one starts at minus half its size.
    auto r = child->rect();
    EXPECT_FLOAT_EQ(r.width, 380);
    EXPECT_FLOAT_EQ(r.height, 160);
    EXPECT_FLOAT_EQ(r.x, -190);
    EXPECT_FLOAT_EQ(r.y, -80);

    parent->SetSizeDelta({600, 300});
    // r is a copy and has to be read again; the child itself was not touched, yet 600 - 20 = 580
    // and 300 - 40 = 260.
    r = child->rect();
    EXPECT_FLOAT_EQ(r.width, 580);
    EXPECT_FLOAT_EQ(r.height, 260);
    EXPECT_EQ(child->sizeDelta(), Vec2(-20, -40));

    // A fixed-size anchor does not grow, but an edge anchor follows the parent's edge.
    Transform* corner = GameObject::Create("Corner", parent)->transform();
    corner->MakeRect();
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetSizeDelta({50, 50});
    corner->SetAnchoredPosition({-25, -25});
    // The parent's corner lies half its size from its centre: 300 - 25 = 275 and 150 - 25 = 125.
    // At 800 by 400 the same sum gives 375 and 175.
    EXPECT_VEC_NEAR(corner->localPosition(), Vec3(275, 125, 0), 1e-4f);
    parent->SetSizeDelta({800, 400});
    EXPECT_FLOAT_EQ(corner->rect().width, 50);
    EXPECT_VEC_NEAR(corner->localPosition(), Vec3(375, 175, 0), 1e-4f);
}

TEST_F(TransformTest, MakeRectKeepsTheLocalPosition) {
    Transform* parent = GameObject::Create("Panel")->transform();
    parent->MakeRect();
    parent->SetSizeDelta({400, 200});
    Transform* child = GameObject::Create("Child", parent)->transform();
    child->SetLocalPosition({30, 40, 5});
    // Anchors are set before the transform is a rect, so MakeRect has to work out the anchored
    // position that keeps the local one.
    child->SetAnchors({0, 0}, {0, 0});
    child->MakeRect();
    EXPECT_VEC_NEAR(child->localPosition(), Vec3(30, 40, 5), 1e-5f);
    // The bottom left anchor lies at (-200, -100) from the parent's centre, so 30 + 200 = 230 and
    // 40 + 100 = 140.
    EXPECT_EQ(child->anchoredPosition(), Vec2(230, 140));
}

TEST_F(TransformTest, RectChangingParentsKeepsItsWorldPositionOrItsAnchoredPosition) {
    Transform* left = GameObject::Create("Left")->transform();
    left->MakeRect();
    left->SetSizeDelta({400, 200});
    Transform* right = GameObject::Create("Right")->transform();
    right->MakeRect();
    right->SetLocalPosition({500, 0, 0});
    right->SetLocalScale({2, 2, 1});
    right->SetSizeDelta({100, 300});
    // With the pivot in the lower left corner, the top right anchor is at the full size, not at
    // half of it.
    right->SetPivot({0, 0});
    Transform* item = GameObject::Create("Item", left)->transform();
    item->MakeRect();
    item->SetAnchors({1, 1}, {1, 1});
    item->SetAnchoredPosition({-10, -10});

    const Vec3 world = item->position();
    // Left's top right corner is at (200, 100), and the item sits 10 in from each edge.
    EXPECT_VEC_NEAR(world, Vec3(190, 90, 0), 1e-4f);
    item->SetParent(right, true);
    EXPECT_VEC_NEAR(item->position(), world, 1e-3f);
    // In Right's space: ((190, 90) - (500, 0)) / 2 = (-155, 45); its top right anchor is (100, 300).
    EXPECT_NEAR(item->anchoredPosition().x, -255, 1e-3f);
    EXPECT_NEAR(item->anchoredPosition().y, -255, 1e-3f);

    // The anchored position is carried over unchanged and the local one follows: 200 - 255 = -55
    // and 100 - 255 = -155.
    item->SetParent(left, false);
    EXPECT_NEAR(item->anchoredPosition().x, -255, 1e-3f);
    EXPECT_VEC_NEAR(item->localPosition(), Vec3(-55, -155, 0), 1e-3f);
}

TEST_F(TransformTest, WorldCornersFollowAScaledRotatedParent) {
    Transform* parent = GameObject::Create("Canvas")->transform();
    parent->SetLocalPosition({100, 50, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    parent->MakeRect();
    parent->SetSizeDelta({1000, 1000});
    Transform* child = GameObject::Create("Button", parent)->transform();
    child->MakeRect();
    child->SetSizeDelta({100, 50});
    child->SetPivot({0, 0});
    child->SetAnchoredPosition({10, 0});

    // The order is bottom left, top left, top right, bottom right in the child's own space,
    // whatever the parent's turn makes of it. The first corner goes from (10, 0) to (20, 0), turns
    // to (0, 20) and moves to (100, 70).
    auto corners = child->GetWorldCorners();
    // Local corners (10,0) (10,50) (110,50) (110,0); turned a quarter, doubled, moved.
    const Vec3 expected[4] = {{100, 70, 0}, {0, 70, 0}, {0, 270, 0}, {100, 270, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_VEC_NEAR(corners[i], expected[i], 1e-3f);
    }
}

}  // namespace
