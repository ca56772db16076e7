#include "engine/ui/stage.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/ui/off_stage.h"
#include "ui_test_support.h"

using namespace engine;
using ui_test::UiWorld;

namespace {

struct Shape {
    int width, height;
    float halfWidth, halfHeight;  // what the camera sees, in world units
};
// 16:9, 21:9, a 19.5:9 phone, 4:3.
constexpr Shape kShapes[] = {
    {1280, 720, 8.8889f, 5}, {2520, 1080, 11.6667f, 5}, {2340, 1080, 10.8333f, 5}, {1024, 768, 8.8889f, 6.6667f}};

std::string Name(const Shape& s) {
    return Str(s.width, "x", s.height);
}

TEST(Camera, ShowsTheReferenceFrameWholeAtEveryShape) {
    UiWorld w;
    for (const Shape& s : kShapes) {
        Screen::SetSize(s.width, s.height);
        EXPECT_NEAR(Camera::halfWidth(), s.halfWidth, 1e-3f) << Name(s);
        EXPECT_NEAR(Camera::halfHeight(), s.halfHeight, 1e-3f) << Name(s);
        // The screen's corner is the camera's corner, and world and UI agree on it.
        const Vec3 corner = Camera::ScreenToWorldPoint({float(s.width), float(s.height)});
        EXPECT_NEAR(corner.x, s.halfWidth, 1e-3f) << Name(s);
        EXPECT_NEAR(corner.y, s.halfHeight, 1e-3f) << Name(s);
        EXPECT_NEAR(w.canvas->transform()->rect().width, 2 * s.halfWidth * Camera::kUiUnitsPerWorldUnit, 0.05f)
            << Name(s);
    }
}

TEST(Stage, TellsWhollyOnFromPartlyAndWhollyOff) {
    UiWorld w;
    GameObject* jug = w.Panel("Jug", {500, -95}, {180, 210});
    GameObject* picture = w.Panel("Picture", {0, 0}, {180, 210}, jug);
    const struct {
        Shape shape;
        float x;
        bool on, off;
    } cases[] = {
        {kShapes[0], 500, true, false},  // 410..590 of ±640
        {kShapes[0], 600, false, false},  // cut at the right edge
        {kShapes[0], 740, false, true},
        {kShapes[1], 740, true, false},   // the same place shows on a 21:9 screen (±840)
        {kShapes[1], 800, false, false},
        {kShapes[3], 500, true, false},   // a 4:3 screen is at least as wide as the frame
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.shape.width, c.shape.height);
        jug->transform()->SetAnchoredPosition({c.x, -95});
        EXPECT_EQ(Stage::WhollyOnScreen(jug), c.on) << Name(c.shape) << " at " << c.x;
        EXPECT_EQ(Stage::WhollyOffScreen(jug), c.off) << Name(c.shape) << " at " << c.x;
    }
    // A child that shows counts: one hanging below the screen cuts the whole.
    Screen::SetSize(1280, 720);
    jug->transform()->SetAnchoredPosition({0, 0});
    picture->transform()->SetAnchoredPosition({0, -300});
    EXPECT_FALSE(Stage::WhollyOnScreen(jug));
    // An inactive one does not.
    picture->SetActive(false);
    EXPECT_TRUE(Stage::WhollyOnScreen(jug));
}

TEST(Stage, OffStageIsMeasuredFromTheScreensEdge) {
    UiWorld w;
    // A pan whose picture hangs right of its zero-sized pivot, as one that turns about a far point.
    GameObject* pan = w.Rect("Pan", {100, -210}, {0, 0});
    GameObject* picture = w.Panel("Pan Picture", {142, 351}, {380, 190}, pan);
    for (const Shape& s : kShapes) {
        Screen::SetSize(s.width, s.height);
        const float halfUi = w.canvas->transform()->rect().width / 2;
        const float halfUiY = w.canvas->transform()->rect().height / 2;
        const struct {
            Stage::Edge edge;
            float x, y;  // where the pan's pivot must go
        } edges[] = {
            {Stage::Edge::Right, halfUi + 40 + (190 - 142), -210},
            {Stage::Edge::Left, -halfUi - 40 - (190 + 142), -210},
            {Stage::Edge::Top, 100, halfUiY + 40 + (95 - 351)},
            {Stage::Edge::Bottom, 100, -halfUiY - 40 - (95 + 351)},
        };
        for (const auto& e : edges) {
            pan->transform()->SetAnchoredPosition({100, -210});
            const Vec3 p = Stage::OffStagePosition(pan->transform(), e.edge);
            EXPECT_NEAR(p.x, e.x, 0.05f) << Name(s) << " edge " << int(e.edge);
            EXPECT_NEAR(p.y, e.y, 0.05f) << Name(s) << " edge " << int(e.edge);
            pan->transform()->SetLocalPosition(p);
            EXPECT_TRUE(Stage::WhollyOffScreen(pan)) << Name(s) << " edge " << int(e.edge);
        }
    }
    (void)picture;
}

TEST(OffStage, WaitsByTheEdgeThroughAResizeUntilMovedOnStage) {
    UiWorld w;
    Screen::SetSize(1280, 720);
    GameObject* jar = w.Panel("Jar", {0, -150}, {200, 230});
    auto* off = jar->AddComponent<OffStage>();
    w.Frame();
    EXPECT_NEAR(jar->transform()->localPosition().x, 640 + 40 + 100, 0.05f);
    EXPECT_NEAR(jar->transform()->localPosition().y, -150, 0.05f);
    // On a wider screen it would show at the old place: it follows the edge.
    Screen::SetSize(2520, 1080);
    EXPECT_NEAR(jar->transform()->localPosition().x, 840 + 40 + 100, 0.05f);
    EXPECT_TRUE(Stage::WhollyOffScreen(jar));
    // Once the scene has brought it on stage, a resize leaves it there.
    jar->transform()->SetLocalPosition({131, -150, 0});
    Screen::SetSize(1280, 720);
    EXPECT_NEAR(jar->transform()->localPosition().x, 131, 0.05f);
    // Where to send it back to is asked of the screen as it is now.
    EXPECT_NEAR(off->position().x, 640 + 40 + 100, 0.05f);
}

}  // namespace
