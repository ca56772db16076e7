/*
 * Stacks alpha values, each stored multiplied by alpha() at push time.
 */
#include "engine/render/draw_context.h"

namespace engine {

void DrawContext::PushAlpha(float a) {
    alpha_.push_back(alpha() * a);
}

void DrawContext::PopAlpha() {
    if (!alpha_.empty()) alpha_.pop_back();
}

}  // namespace engine
