#include "engine/ui/raw_image.h"

#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"

namespace engine {

void RawImage::Describe(TypeInfo<RawImage>& t) {
    t.Base<Graphic>();
}
ENGINE_REGISTER(RawImage)

void RawImage::Draw(DrawContext& ctx) {
    if (HiddenByMask()) return;
    const WorldQuad quad = transform()->GetWorldCorners();
    if (!texture) {
        ctx.Sprite(engine::Sprite(), quad, DrawColor(ctx));
        return;
    }
    const bool whole = uvRect == std::array<float, 4>{0, 0, 1, 1};
    if (whole) {
        ctx.Picture(*texture, quad, DrawColor(ctx));
    } else {
        // Only a sprite draw takes a part of a picture; the sprite lives while we hold the texture.
        ctx.Sprite(Texture::MakeSprite(texture), quad, DrawColor(ctx), uvRect);
    }
}

}  // namespace engine
