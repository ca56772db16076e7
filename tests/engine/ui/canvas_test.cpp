/*
 * Checks that a canvas resizes with the screen and that anchored children keep their places. Each
 * test changes Screen's size and reads the rects straight away, with no frame stepped in between.
 * Positions are compared in pixels, by projecting world points back through the camera, with the
 * origin at the bottom left.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "ui_test_support.h"

using namespace engine;
using ui_test::UiWorld;

namespace {

Vec2 ScreenOf(Vec3 world) {
    return Camera::WorldToScreenPoint(world);
}

void ExpectNear(Vec2 a, Vec2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

TEST(Canvas, FillsTheScreenAtEveryShape) {
    UiWorld w;
    // The 1280 x 720 frame shows whole: wider screens add width, 4:3 adds height.
    const struct {
        int width, height;
        // The scale is the smaller of width / 1280 and height / 720, and the canvas is the screen
        // divided by it. 2400 x 1080 gives 1.5, so 1600 x 720; 1024 x 768 gives 0.8, so 1280 x
        // 960.
        float canvasWidth, canvasHeight;
    } screens[] = {{1280, 720, 1280, 720}, {2400, 1080, 2400 * 720.0f / 1080, 720},
                   {2520, 1080, 1680, 720}, {1024, 768, 1280, 960}, {640, 480, 1280, 960}};
    for (const auto& s : screens) {
        Screen::SetSize(s.width, s.height);
        const std::string what = Str(s.width, "x", s.height);
        Transform* t = w.canvas->transform();
        EXPECT_NEAR(t->rect().width, s.canvasWidth, 0.01f) << what;
        EXPECT_NEAR(t->rect().height, s.canvasHeight, 0.01f) << what;
        EXPECT_NEAR(t->position().z, Camera::kZ + Camera::kCanvasDistance, 1e-4f) << what;
        const auto corners = t->GetWorldCorners();
        // Corner 0 is the bottom left and corner 2 the top right, which together pin down an
        // upright rectangle.
        ExpectNear(ScreenOf(corners[0]), {0, 0}, what);
        ExpectNear(ScreenOf(corners[2]), {float(s.width), float(s.height)}, what);
    }
}

TEST(Canvas, CornerControlsStayInTheirCornersAfterAResize) {
    UiWorld w;
    GameObject* settings = w.Rect("Settings", {-60, -60}, {80, 80});
    settings->transform()->SetAnchors({1, 1}, {1, 1});
    GameObject* bar = w.Rect("Bar", {0, 20}, {0, 40});
    // Anchored across the full width, a size of 0 means as wide as the canvas; centre 20 and
    // height 40 put the bar's bottom on the screen edge.
    bar->transform()->SetAnchors({0, 0}, {1, 0});

    Screen::SetSize(2400, 1080);
    const float px = 1080.0f / 720;  // pixels per UI unit
    // 60 units in from the top right corner, whatever the width.
    ExpectNear(ScreenOf(settings->transform()->position()), {2400 - 60 * px, 1080 - 60 * px}, "settings");
    // The bar stretches along the whole bottom edge.
    const auto corners = bar->transform()->GetWorldCorners();
    ExpectNear(ScreenOf(corners[0]), {0, 0}, "bar left");
    ExpectNear(ScreenOf(corners[2]), {2400, 40 * px}, "bar right");
}

TEST(Canvas, ADestroyedCanvasNoLongerFollowsTheScreen) {
    UiWorld w;
    GameObject* other = GameObject::Create("Other");
    Canvas* c = other->AddComponent<Canvas>();
    // Removes only the component; the object and its rect live on to be measured below.
    World::Destroy(c);
    w.Frame();
    // This size keeps the scale at 1 and changes only the width, so the live canvas grows to 1920
    // while the other keeps 1280.
    Screen::SetSize(1920, 720);
    EXPECT_NEAR(other->transform()->rect().width, 1280, 0.01f);
    EXPECT_NEAR(w.canvas->transform()->rect().width, 1920, 0.01f);
}

}  // namespace
