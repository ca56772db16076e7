// What a text hands the renderer: centred by default, and its scale over the canvas.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

TEST(TextStyle, CarriesTheScaleOverTheCanvasButNotTheCanvasOwn) {
    ui_test::UiWorld world;
    auto* button = world.Rect("Button", {0, 0}, {200, 100});
    auto* label = world.Rect("Label", {0, 0}, {200, 100}, button);
    auto* text = label->AddComponent<engine::Text>();
    EXPECT_EQ(text->style().alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(text->style().scale, 1);  // the canvas's own tiny world scale is not the text's
    button->transform()->SetLocalScale({1.5f, 1.5f, 1});
    label->transform()->SetLocalScale({2, 2, 1});
    EXPECT_FLOAT_EQ(text->style().scale, 3);
}

}  // namespace
