#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace {

// Only the failure is tested: a machine without a display is what tests run on.
TEST(WindowTest, WithoutADisplayOpenSaysWhy) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    std::string why;
    EXPECT_FALSE(engine::Window::Open({}, why));
    EXPECT_NE(why.find("no display"), std::string::npos) << why;
    EXPECT_FALSE(engine::Window::isOpen());
    EXPECT_FALSE(engine::Window::PumpEvents());
    EXPECT_FALSE(engine::Renderer::ready());
    if (saved)
        setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
