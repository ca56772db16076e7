/*
 * Turns a text component's fields into a style, then measures or draws the text with it in the
 * rect's world corners. Layout and Draw both go through style(), so a change there reaches the
 * measurement and the picture alike.
 */
#include "engine/ui/text.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/render/screen_draw_context.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_anchor_names.h"

namespace engine {

void Text::Describe(TypeInfo<Text>& t) {
    t.Base<Graphic>();
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("bold", &Text::bold);
    t.Field("minFontSize", &Text::minFontSize);
}
ENGINE_REGISTER(Text)

TextStyle Text::style() const {
    TextStyle s{fontSize, alignment, bold};
    s.minFontSize = minFontSize;
    // Scales multiply up to, but not including, the object that holds the Canvas: 1.2 under a
    // parent at 0.5 gives a factor of 0.6. A mirrored -1 counts as 1.
    for (const Transform* t = transform(); t && !t->gameObject()->GetComponent<Canvas>(); t = t->parent())
        s.scale *= std::fabs(t->localScale().y);
    return s;
}

TextLayout::Fitted Text::Layout() const {
    return ScreenDrawContext::Fit(text, style(), ScreenDrawContext::ToPixels(transform()->GetWorldCorners()));
}

void Text::Draw(DrawContext& ctx) {
    if (text.empty() || HiddenByMask()) return;
    ctx.Text(text, style(), transform()->GetWorldCorners(), DrawColor(ctx));
}

}  // namespace engine
