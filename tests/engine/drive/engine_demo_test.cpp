// The engine demo drawn headless: the known colours at the known places, the mask clips.
#include <gtest/gtest.h>

#include "engine/platform/capture.h"
#include "engine/platform/screen.h"
#include "engine/render/texture.h"
#include "tests/support/harness.h"

namespace {

struct Rgb {
    int r, g, b;
};

// The pixel at (x, y) counted from the bottom left, as screen points are.
Rgb At(const engine::Texture& t, int x, int y) {
    const size_t i = (size_t(t.height() - 1 - y) * t.width() + x) * 3;
    return {t.rgb()[i], t.rgb()[i + 1], t.rgb()[i + 2]};
}

bool Near(Rgb a, Rgb b, int tolerance = 24) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST(EngineDemo, TheFrameShowsWhatTheSceneDescribes) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1560, 720}}) {
        engine::DriveOptions o;
        o.width = w;
        o.height = h;
        support::Harness harness(o);
        ASSERT_TRUE(harness.LoadScene("Engine Demo"));
        harness.Frame();
        auto frame = engine::Capture::ReadScreen();
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->width(), w);
        ASSERT_EQ(frame->height(), h);
        const int cx = w / 2;  // UI (0, 0) is the screen's centre at a height of 720
        auto ui = [&](int x, int y) { return At(*frame, cx + x, 360 + y); };
        const Rgb tomato{0xE8, 0x55, 0x3B}, water{0x7E, 0xC8, 0xF0}, cream{0xFF, 0xF4, 0xDC},
            wood{0xC9, 0x8A, 0x4B};
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        EXPECT_TRUE(Near(ui(-420, -200), tomato));  // the draggable tomato's body
        EXPECT_TRUE(Near(ui(430, -190), water));    // the bowl
        EXPECT_TRUE(Near(ui(0, -60), cream));       // the counter top between them
        EXPECT_TRUE(Near(ui(-600, -320), wood));    // the table edge, stretched to any width
        // The window's mask: the big tomato shows inside the panel and is cut at its right edge.
        EXPECT_TRUE(Near(ui(-250, 120), tomato));
        EXPECT_FALSE(Near(ui(-150, 120), tomato));
        EXPECT_FALSE(Near(ui(-250, 20), tomato));
    }
}

}  // namespace
