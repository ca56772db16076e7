/*
 * Draws a sprite over the quad DrawQuad picks, unless a mask on the same object hides it, and can
 * resize the rect to the sprite's native size.
 */
#include "engine/ui/image.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/render/sprite_info.h"

namespace engine {

void Image::Describe(TypeInfo<Image>& t) {
    t.Base<Graphic>();
    t.Field("sprite", &Image::sprite);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Method("SetNativeSize", &Image::SetNativeSize);
}
ENGINE_REGISTER(Image)

bool Image::SetNativeSize() {
    Vec2 size;
    if (sprite.empty() || !SpriteInfo::NativeSize(sprite, size)) return false;
    Transform* t = transform();
    // A stretched rect keeps its stretch: the native size goes into what the anchors add.
    const Vec2 stretch = t->rect().size() - t->sizeDelta();
    // With a rect 300 wide and a sizeDelta of 100 the stretch is 200, so a 64 wide sprite sets
    // -136 and the rect becomes 64.
    t->SetSizeDelta(size - stretch);
    return true;
}

WorldQuad Image::DrawQuad() const {
    Transform* t = transform();
    Vec2 native;
    // A native side of zero would break the division below, so such a sprite fills the whole rect.
    if (!preserveAspect || sprite.empty() || !SpriteInfo::NativeSize(sprite, native) || native.x <= 0 ||
        native.y <= 0)
        return t->GetWorldCorners();
    const Rect r = t->rect();
    if (r.width <= 0 || r.height <= 0) return t->GetWorldCorners();
    const float aspect = native.x / native.y;
    Vec2 size{r.width, r.height};
    // Native 200×100 has aspect 2: a 300×100 rect is too wide and gives 200×100, a 100×100 rect
    // gives 100×50.
    if (r.width / r.height > aspect) {
        size.x = r.height * aspect;
    } else {
        size.y = r.width / aspect;
    }
    const Vec2 c = r.center();
    const Vec2 lo = c - size / 2;
    const Vec2 hi = c + size / 2;
    return {t->TransformPoint({lo.x, lo.y, 0}), t->TransformPoint({lo.x, hi.y, 0}),
            t->TransformPoint({hi.x, hi.y, 0}), t->TransformPoint({hi.x, lo.y, 0})};
}

void Image::Draw(DrawContext& ctx) {
    if (HiddenByMask()) return;
    ctx.Sprite(sprite, DrawQuad(), DrawColor(ctx));
}

}  // namespace engine
