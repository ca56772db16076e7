/*
 * Checks where a row or column layout group places its children. Row builds a fresh world with one
 * box and three children of fixed sizes; a test then changes the group or the children, runs a
 * frame and compares local positions with sums worked out by hand from the box's edges. Positions
 * are read only after Frame(), so an expectation describes the state the last frame left behind.
 * Later steps of a test build on the hierarchy that earlier steps changed.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/vertical_layout_group.h"
#include "ui_test_support.h"

using namespace engine;
using ui_test::UiWorld;

namespace {

// A 400 x 200 row or column holding a 100 x 50, a 60 x 80 and a 20 x 20 child.
struct Row {
    // The pointers below are borrowed from this world, whose destructor resets it; they must not
    // be used once the Row is gone.
    UiWorld w;
    GameObject* box = nullptr;
    LayoutGroup* group = nullptr;
    // Kept in creation order A, B, C, which is not the sibling order once a test reorders the
    // children.
    std::vector<GameObject*> kids;

    explicit Row(bool horizontal) {
        box = w.Rect("Box", {0, 0}, {400, 200});
        // The two group types are different pointer types, so one branch is cast to the shared
        // base and the other converts to match it.
        group = horizontal ? static_cast<LayoutGroup*>(box->AddComponent<HorizontalLayoutGroup>())
                           : box->AddComponent<VerticalLayoutGroup>();
        kids = {w.Rect("A", {0, 0}, {100, 50}, box), w.Rect("B", {0, 0}, {60, 80}, box),
                w.Rect("C", {0, 0}, {20, 20}, box)};
    }
    // Each child's centre in the box's space (its pivot is the centre).
    std::vector<Vec2> Centres() const {
        std::vector<Vec2> out;
        for (GameObject* k : kids) out.push_back(k->transform()->localPosition().xy());
        return out;
    }
};

void ExpectCentres(const std::vector<Vec2>& got, const std::vector<Vec2>& want, const std::string& what) {
    // Fatal because the loop below indexes want by the size of got.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << what << " child " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << what << " child " << i;
    }
}

TEST(LayoutGroup, PlacesChildrenBySpacingPaddingAndAlignment) {
    struct Case {
        const char* what;
        bool horizontal;
        float spacing;
        std::vector<float> padding;  // left, right, top, bottom
        TextAnchor alignment;
        std::vector<Vec2> centres;
    };
    // The box spans x -200..200, y -100..100.
    const Case cases[] = {
        {"row, upper left", true, 0, {0, 0, 0, 0}, TextAnchor::UpperLeft, {{-150, 75}, {-70, 60}, {-30, 90}}},
        {"row, spacing and padding",
         true,
         10,
         {5, 0, 8, 0},
         TextAnchor::UpperLeft,
         {{-145, 67}, {-55, 52}, {-5, 82}}},
        {"row, middle centre",
         true,
         10,
         {0, 0, 0, 0},
         TextAnchor::MiddleCenter,
         {{-50, 0}, {40, 0}, {90, 0}}},
        {"row, lower right with padding",
         true,
         0,
         {0, 20, 0, 10},
         TextAnchor::LowerRight,
         {{50, -65}, {130, -50}, {170, -80}}},
        {"column, upper left",
         false,
         0,
         {0, 0, 0, 0},
         TextAnchor::UpperLeft,
         {{-150, 75}, {-170, 10}, {-190, -40}}},
        {"column, spacing, upper centre",
         false,
         5,
         {0, 0, 10, 0},
         TextAnchor::UpperCenter,
         {{0, 65}, {0, -5}, {0, -60}}},
        {"column, lower right",
         false,
         0,
         {0, 0, 0, 0},
         TextAnchor::LowerRight,
         {{150, 25}, {170, -40}, {190, -90}}},
    };
    // Worked example for "row, middle centre": widths 100 + 60 + 20 plus two gaps of 10 make 200,
    // so the row runs from -100 to 100. A is centred at -50, B starts at 10 and is centred at 40,
    // and C starts at 80 and is centred at 90.
    for (const auto& c : cases) {
        // A new Row per case keeps one case's spacing, padding and alignment out of the next.
        Row row(c.horizontal);
        row.group->spacing = c.spacing;
        row.group->padding = c.padding;
        row.group->childAlignment = c.alignment;
        row.w.Frame();
        ExpectCentres(row.Centres(), c.centres, c.what);
    }
}

TEST(LayoutGroup, HonoursEachChildsPivot) {
    Row row(true);
    // Pivot (0, 1) is the upper left corner, so A's position now reads as the box's corner (-200,
    // 100) instead of its centre (-150, 75). B must stay at -70, since A's pivot does not change
    // the room A takes.
    row.kids[0]->transform()->SetPivot({0, 1});
    row.w.Frame();
    EXPECT_NEAR(row.kids[0]->transform()->localPosition().x, -200, 1e-3f);
    EXPECT_NEAR(row.kids[0]->transform()->localPosition().y, 100, 1e-3f);
    EXPECT_NEAR(row.kids[1]->transform()->localPosition().x, -70, 1e-3f);
}

TEST(LayoutGroup, FollowsChangesToItsChildren) {
    Row row(true);
    row.w.Frame();
    // Reads kids at the time of the call, so the indices mean A, B, C before the erase below and
    // B, C after it.
    auto xs = [&] {
        std::vector<float> out;
        for (GameObject* k : row.kids) out.push_back(k->transform()->localPosition().x);
        return out;
    };

    // Inactive children take no room.
    row.kids[1]->SetActive(false);
    row.w.Frame();
    // Without B, C starts right after A: -200 + 100 + 10 = -90.
    EXPECT_NEAR(xs()[2], -90, 1e-3f);

    row.kids[1]->SetActive(true);
    row.w.Frame();
    EXPECT_NEAR(xs()[2], -30, 1e-3f);

    // Reordered: C first.
    row.kids[2]->transform()->SetAsFirstSibling();
    row.w.Frame();
    EXPECT_NEAR(xs()[2], -190, 1e-3f);
    // C's 20 now comes before A: -200 + 20 + 50 = -130.
    EXPECT_NEAR(xs()[0], -130, 1e-3f);

    // Added and removed.
    GameObject* d = row.w.Rect("D", {0, 0}, {40, 40}, row.box);
    row.w.Frame();
    // The three older children take 180, so D is centred at -200 + 180 + 20 = 0.
    EXPECT_NEAR(d->transform()->localPosition().x, 0, 1e-3f);
    World::Destroy(row.kids[0]);
    // The destroyed A must leave the list too, or kids would keep a pointer to it. From here
    // kids[0] is B and kids[1] is C.
    row.kids.erase(row.kids.begin());
    row.w.Frame();
    // C and B are left before D: -200 + 20 + 60 + 20 = -100.
    EXPECT_NEAR(d->transform()->localPosition().x, -100, 1e-3f);

    // A child that grows pushes the next one along.
    row.kids[1]->transform()->SetSizeDelta({100, 20});  // C, now first
    row.w.Frame();
    EXPECT_NEAR(row.kids[0]->transform()->localPosition().x, -70, 1e-3f);  // B after C
}

TEST(LayoutGroup, LeavesAChildMovedByHandUntilSomethingChanges) {
    Row row(true);
    row.w.Frame();
    // A frame alone does not undo a position set by hand; the spacing change below is what brings
    // A back to -150.
    row.kids[0]->transform()->SetAnchoredPosition({0, 0});
    row.w.Frame();
    EXPECT_NEAR(row.kids[0]->transform()->localPosition().x, 0, 1e-3f);
    row.group->spacing = 4;
    row.w.Frame();
    EXPECT_NEAR(row.kids[0]->transform()->localPosition().x, -150, 1e-3f);
    // The new gap counts once before B: -200 + 100 + 4 + 30 = -66.
    EXPECT_NEAR(row.kids[1]->transform()->localPosition().x, -66, 1e-3f);
}

TEST(LayoutGroup, PaddingOfTheWrongLengthIsAnError) {
    // Announced before the frame that lays out the box, which is when the error is expected.
    Log::ExpectError("\"Canvas/Box\" HorizontalLayoutGroup: padding expects 4 numbers");
    Row row(true);
    row.group->padding = {5, 5};
    row.w.Frame();
    EXPECT_EQ(Log::ErrorCount(), 1);
    // Left and right still apply.
    EXPECT_NEAR(row.kids[0]->transform()->localPosition().x, -145, 1e-3f);
}

}  // namespace
