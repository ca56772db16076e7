#pragma once

#include <string>

namespace engine {

// Where a text goes in its box: the largest size from the one asked down to the smallest
// allowed at which it fits, wrapped on spaces where the box is tall enough for more lines.
class TextLayout {
public:
    struct Fitted {
        std::string lines;  // the text with a new line wherever it wraps
        int pixelSize = 0;
        int width = 0;  // of the widest line
        int height = 0;
        bool fits = true;  // false: even at the smallest size it runs out of the box
    };

    // Sizes and box in pixels. Without the font nothing is measured: the text stands as it is.
    static Fitted Fit(const std::string& text, int pixelSize, int minPixelSize, bool bold, int boxWidth,
                      int boxHeight);
};

}  // namespace engine
