#pragma once

#include <string>

#include "engine/render/draw_context.h"
#include "engine/ui/graphic.h"

namespace engine {

// A line or lines of text laid out in its rect.
class Text : public Graphic {
    ENGINE_COMPONENT(Text)

public:
    std::string text;
    float fontSize = 32;  // UI units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;

    TextStyle style() const { return {fontSize, alignment, bold}; }
    void Draw(DrawContext& ctx) override;
};

}  // namespace engine
