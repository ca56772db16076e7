/*
 * Checks what UI graphics ask the renderer to draw, and in what order, without rendering anything.
 * Draw walks the canvas with DrawTree, which hands a RecordingContext to each drawable, and
 * returns the calls as strings for the tests to compare. Groups and masks act by changing the
 * context on Enter and restoring it on Exit, so the nesting of those calls matters as much as the
 * drawing itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

using namespace engine;
using ui_test::UiWorld;

namespace {

// Writes down every call in UI units from the canvas centre, as "sprite Name (x0, y0)-(x1, y1) a=0.5".
class RecordingContext : public DrawContext {
public:
    std::vector<std::string> calls;

    // Of the tint only the alpha is written down. " part" marks a uv rect other than the whole
    // sprite, and a sprite with an empty path leaves the two spaces seen in the expected strings.
    void Sprite(const engine::Sprite& sprite, const WorldQuad& quad, Color tint,
                const std::array<float, 4>& uv) override {
        calls.push_back(Str("sprite ", sprite.path(), " ", Box(quad), " a=", tint.a,
                            uv == std::array<float, 4>{0, 0, 1, 1} ? "" : " part"));
    }
    void Picture(const Texture& texture, const WorldQuad& quad, Color tint) override {
        calls.push_back(
            Str("picture ", texture.width(), "x", texture.height(), " ", Box(quad), " a=", tint.a));
    }
    void Text(const std::string& text, const TextStyle& style, const WorldQuad& quad, Color tint) override {
        calls.push_back(
            Str("text ", text, " ", style.fontSize, style.bold ? " bold " : " ", Box(quad), " a=", tint.a));
    }
    void PushClip(const WorldQuad& quad) override { calls.push_back("clip " + Box(quad)); }
    void PopClip() override { calls.push_back("unclip"); }

    // Opposite corners are enough for an unrotated quad. Rounding to whole units keeps float noise
    // out of the string comparison.
    static std::string Box(const WorldQuad& q) {
        auto ui = [](Vec3 w) { return w * Camera::kUiUnitsPerWorldUnit; };
        const Vec3 lo = ui(q[0]), hi = ui(q[2]);
        return Str("(", std::round(lo.x), ", ", std::round(lo.y), ")-(", std::round(hi.x), ", ",
                   std::round(hi.y), ")");
    }
};

// The walk the renderer makes: every enabled drawable of each active object, children after
// their parent, Exit after the children.
void DrawTree(GameObject* go, DrawContext& ctx) {
    // An inactive object ends the walk here, so its children are not drawn either.
    if (!go->activeSelf()) return;
    std::vector<Drawable*> drawables;
    for (const auto& c : go->components())
        if (auto* d = dynamic_cast<Drawable*>(c.get()); d && c->isActiveAndEnabled() && !c->IsDestroying())
            drawables.push_back(d);
    // All Enters come before the first Draw, so a mask or group also affects a graphic on its own
    // object, even one added before it.
    for (Drawable* d : drawables) d->Enter(ctx);
    for (Drawable* d : drawables) d->Draw(ctx);
    for (const auto& child : go->children()) DrawTree(child.get(), ctx);
    // Leaves in reverse order of entry, so that what the drawables pushed is popped like a stack,
    // after the whole subtree has drawn.
    for (auto it = drawables.rbegin(); it != drawables.rend(); ++it) (*it)->Exit(ctx);
}

// Uses a new context each time, so the result holds the calls of this one walk.
std::vector<std::string> Draw(UiWorld& w) {
    RecordingContext ctx;
    DrawTree(w.canvas, ctx);
    EXPECT_FLOAT_EQ(ctx.alpha(), 1) << "every alpha pushed is popped";
    return ctx.calls;
}

using Calls = std::vector<std::string>;

TEST(Drawing, GraphicsDrawTheirRectsInHierarchyOrder) {
    UiWorld w;
    GameObject* back = w.Panel("Back", {0, 0}, {200, 100});
    back->GetComponent<Image>()->sprite = Sprite("kitchen/wall");
    // Scale 2 doubles the 20-unit box about its centre at x = 50, so it is drawn from 30 to 70.
    w.Panel("Knob", {50, 0}, {20, 20}, back)->transform()->SetLocalScale({2, 2, 1});
    GameObject* label = w.Rect("Label", {0, 100}, {100, 40});
    Text* text = label->AddComponent<Text>();
    text->text = "Hello";
    text->fontSize = 24;
    text->bold = true;
    text->color.a = 0.5f;
    w.Panel("Gone", {0, 0}, {10, 10})->GetComponent<Image>()->SetEnabled(false);

    EXPECT_EQ(Draw(w),
              (Calls{"sprite kitchen/wall (-100, -50)-(100, 50) a=1", "sprite  (30, -20)-(70, 20) a=1",
                     "text Hello 24 bold (-50, 80)-(50, 120) a=0.5"}));
}

TEST(Drawing, GroupsMultiplyAlphaOverTheirSubtree) {
    UiWorld w;
    GameObject* outer = w.Rect("Outer", {0, 0}, {100, 100});
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = w.Panel("Inner", {0, 0}, {100, 100}, outer);
    inner->GetComponent<Image>()->color.a = 0.8f;
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    w.Panel("Leaf", {0, 0}, {10, 10}, inner);
    w.Panel("After", {0, 0}, {10, 10});
    // Inner's own group counts for its image too: 0.8 * 0.5 * 0.5 = 0.2. Leaf gets 0.5 * 0.5 =
    // 0.25, and After is back at 1 because both groups have been left by then.
    EXPECT_EQ(Draw(w), (Calls{"sprite  (-50, -50)-(50, 50) a=0.2", "sprite  (-5, -5)-(5, 5) a=0.25",
                              "sprite  (-5, -5)-(5, 5) a=1"}));
}

TEST(Drawing, MasksClipTheirSubtreeUntilRemoved) {
    UiWorld w;
    GameObject* pot = w.Panel("Pot", {0, 0}, {100, 100});
    Mask* mask = pot->AddComponent<Mask>();
    w.Panel("Water", {0, -60}, {100, 100}, pot);
    w.Panel("Stove", {0, -200}, {10, 10});
    // The water's quad is recorded whole, reaching down to -110, because this context only notes
    // the clip and does not cut. Stove is a sibling of Pot, so it must come after "unclip".
    EXPECT_EQ(Draw(w),
              (Calls{"clip (-50, -50)-(50, 50)", "sprite  (-50, -50)-(50, 50) a=1",
                     "sprite  (-50, -110)-(50, -10) a=1", "unclip", "sprite  (-5, -205)-(5, -195) a=1"}));

    // Hides only the pot's own picture; the clip around its children must stay.
    mask->showMaskGraphic = false;
    EXPECT_EQ(Draw(w), (Calls{"clip (-50, -50)-(50, 50)", "sprite  (-50, -110)-(50, -10) a=1", "unclip",
                              "sprite  (-5, -205)-(5, -195) a=1"}));

    // With the mask gone, both clip calls disappear and the pot's picture returns, although
    // showMaskGraphic was left false.
    World::Destroy(mask);
    w.Frame();
    EXPECT_EQ(Draw(w), (Calls{"sprite  (-50, -50)-(50, 50) a=1", "sprite  (-50, -110)-(50, -10) a=1",
                              "sprite  (-5, -205)-(5, -195) a=1"}));
}

TEST(Drawing, ImagesFitAndSizeToTheirSprite) {
    UiWorld w;
    // A picture made at run time stands in for a sprite file: 200 x 100 pixels, 200 x 100 units.
    auto picture = std::make_shared<Texture>(200, 100);
    const Sprite wide = Texture::MakeSprite(picture);
    GameObject* go = w.Panel("Photo", {0, 0}, {100, 100});
    Image* image = go->GetComponent<Image>();
    image->sprite = wide;

    struct Case {
        Vec2 rect;
        const char* box;
    };
    const Case fits[] = {
        {{100, 100}, "(-50, -25)-(50, 25)"},    // wider than the rect: fit the width
        {{400, 100}, "(-100, -50)-(100, 50)"},  // a wider rect: fit the height
        {{200, 100}, "(-100, -50)-(100, 50)"},  // the same shape fills it
    };
    // The sprite is scaled by the smaller of the two ratios and stays centred. In a 100 x 100 rect
    // these are 100 / 200 and 100 / 100, so 0.5 gives a 100 x 50 box.
    image->preserveAspect = true;
    for (const auto& c : fits) {
        go->transform()->SetSizeDelta(c.rect);
        const Calls calls = Draw(w);
        ASSERT_EQ(calls.size(), 1u);
        // Only the box is compared, so the test does not depend on the path of a sprite made at
        // run time.
        EXPECT_NE(calls[0].find(c.box), std::string::npos) << calls[0];
    }

    EXPECT_TRUE(image->SetNativeSize());
    EXPECT_EQ(go->transform()->sizeDelta(), (Vec2{200, 100}));
    image->sprite = Sprite();
    // Without a sprite there is no native size to take, so the call reports false and leaves the
    // rect as it was.
    EXPECT_FALSE(image->SetNativeSize());
    EXPECT_EQ(go->transform()->sizeDelta(), (Vec2{200, 100}));
}

TEST(Drawing, RawImagesShowTheirPicture) {
    UiWorld w;
    GameObject* go = w.Rect("Snapshot", {0, 0}, {128, 72});
    RawImage* raw = go->AddComponent<RawImage>();
    EXPECT_EQ(Draw(w), (Calls{"sprite  (-64, -36)-(64, 36) a=1"}));  // nothing yet: a plain rect
    raw->texture = std::make_shared<Texture>(1280, 720);
    EXPECT_EQ(Draw(w), (Calls{"picture 1280x720 (-64, -36)-(64, 36) a=1"}));
    // Picture takes no uv rect, so showing half of the texture has to go out as a Sprite call, the
    // only kind that can be marked " part".
    raw->uvRect = {0, 0, 0.5f, 1};
    const Calls part = Draw(w);
    ASSERT_EQ(part.size(), 1u);
    EXPECT_NE(part[0].find("part"), std::string::npos) << part[0];
}

}  // namespace
