/*
 * Checks how text is fitted into a box: it may wrap at spaces or shrink from 40 px down to 20, and
 * the result tells whether that was enough. A table of texts and boxes runs through one call to
 * Fit.
 */
#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using engine::TextLayout;

namespace {

// Boxes in pixels for a 40 px bold text that shrinks to 20 at the least.
TEST(TextLayout, ATextKeepsInsideItsBoxByShrinkingAndWrapping) {
    const struct {
        const char* what;
        const char* text;
        int boxWidth, boxHeight;
        bool smaller;  // shrunk below the size asked
        int lines;
        bool fits;
    } cases[] = {
        {"fits as asked", "Tea", 300, 60, false, 1, true},
        {"too wide for one line, one line tall: shrinks", "Orange Chicken", 220, 55, true, 1, true},
        {"tall enough: wraps at the size asked", "Orange Chicken", 220, 140, false, 2, true},
        {"a no-break space holds its words together", "Recommencer\u00a0?", 200, 140, true, 1, true},
        {"a word too long even at the smallest", "Frühlingsrollenfrühlingsrollen", 120, 200, true, 1, false},
        {"too many lines even at the smallest", "one two three four five six seven", 60, 40, true, 1, false},
        {"its own new lines stand", "Eat\nnow!", 300, 200, false, 2, true},
    };
    for (const auto& c : cases) {
        const TextLayout::Fitted f = TextLayout::Fit(c.text, 40, 20, true, c.boxWidth, c.boxHeight);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(f.fits, c.fits);
        EXPECT_EQ(f.pixelSize < 40, c.smaller) << f.pixelSize;
        // The lower limit holds for failures too: text that does not fit is reported as such and
        // not made smaller than 20.
        EXPECT_GE(f.pixelSize, 20);
        // The line count is compared only for text that fits, so the 1 in the two failing rows is
        // not checked.
        if (c.fits) {
            EXPECT_LE(f.width, c.boxWidth);
            EXPECT_LE(f.height, c.boxHeight);
            EXPECT_EQ(int(std::count(f.lines.begin(), f.lines.end(), '\n')) + 1, c.lines) << f.lines;
        }
    }
}

}  // namespace
