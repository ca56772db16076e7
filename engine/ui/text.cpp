#include "engine/ui/text.h"

#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/text_anchor_names.h"

namespace engine {

void Text::Describe(TypeInfo<Text>& t) {
    t.Base<Graphic>();
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("bold", &Text::bold);
}
ENGINE_REGISTER(Text)

void Text::Draw(DrawContext& ctx) {
    if (text.empty() || HiddenByMask()) return;
    ctx.Text(text, style(), transform()->GetWorldCorners(), DrawColor(ctx));
}

}  // namespace engine
