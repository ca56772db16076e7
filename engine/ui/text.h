#pragma once

#include <string>

#include "engine/render/draw_context.h"
#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine {

// A line or lines of text laid out in its rect.
class Text : public Graphic {
    ENGINE_COMPONENT(Text)

public:
    std::string text;
    float fontSize = 32;                              // UI units
    TextAnchor alignment = TextAnchor::MiddleCenter;  // labels and buttons read best centred
    bool bold = false;
    // A text too long for its rect shrinks down to this, wrapping where the rect is tall enough.
    float minFontSize = 20;

    // Its scale over its canvas rides along, so letters grow with a popping button.
    TextStyle style() const;
    // How it is laid out in its rect on this screen, and whether it fits there.
    TextLayout::Fitted Layout() const;
    void Draw(DrawContext& ctx) override;
};

}  // namespace engine
