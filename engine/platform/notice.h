#pragma once

#include <string>

namespace engine {

// A short line of text over everything, as a phone shows a toast: it fades in, stays about
// two seconds on unscaled time and fades out. A new notice replaces the one showing.
class Notice {
public:
    static constexpr float kSeconds = 2.0f;
    static constexpr float kFade = 0.25f;

    static void Show(const std::string& text, float seconds = kSeconds);
    // The notice on screen now and its alpha; false when none is showing.
    static bool Current(std::string& text, float& alpha);
};

}  // namespace engine
