/*
 * Places the active children one after another along the axis the subclass picks. LayoutNow does
 * the placing, then stores the children and a signature of the numbers it depended on. LateUpdate
 * compares both with the current state and calls LayoutNow again only on a difference.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/text_anchor_names.h"

namespace engine {

void LayoutGroup::Describe(TypeInfo<LayoutGroup>& t) {
    t.Base<Script>();
    t.Field("spacing", &LayoutGroup::spacing);
    t.Field("padding", &LayoutGroup::padding);
    t.Field("childAlignment", &LayoutGroup::childAlignment);
    t.Method("LayoutNow", &LayoutGroup::LayoutNow);
}
ENGINE_REGISTER(LayoutGroup)

namespace {

// The children that take part: active ones that are not on their way out.
std::vector<Transform*> Placed(const GameObject* go) {
    std::vector<Transform*> out;
    for (const auto& c : go->children())
        if (c->activeSelf() && !c->IsDestroying()) out.push_back(c->transform());
    return out;
}

}  // namespace

void LayoutGroup::OnEnable() {
    LayoutNow();
}

void LayoutGroup::LateUpdate() {
    std::vector<Transform*> children = Placed(gameObject());
    bool same = children.size() == laidChildren_.size();
    // Compared in order, so a reordering counts as a change. Differing sizes skip the loop, which
    // keeps the index in range.
    for (size_t i = 0; same && i < children.size(); ++i) same = laidChildren_[i].Raw() == children[i];
    if (same && Signature() == laidOut_) return;
    LayoutNow();
}

// Holds the inputs of the layout but not the children's positions, so a child moved by other code
// stays there until something else triggers a layout.
std::vector<float> LayoutGroup::Signature() const {
    const Rect own = transform()->rect();
    std::vector<float> s{own.width, own.height, spacing, static_cast<float>(childAlignment)};
    s.insert(s.end(), padding.begin(), padding.end());
    for (Transform* c : Placed(gameObject())) {
        const Rect r = c->rect();
        s.insert(s.end(), {r.width, r.height, c->pivot().x, c->pivot().y});
    }
    return s;
}

void LayoutGroup::LayoutNow() {
    // Logged once per component. The layout still runs: Pad gives 0 for a missing entry and extra
    // ones are ignored.
    if (padding.size() != 4 && !warnedPadding_) {
        warnedPadding_ = true;
        Log::Error(Str("\"", gameObject()->Path(), "\" ", Type().name,
                       ": padding expects 4 numbers (left, right, top, bottom), got ", padding.size()));
    }
    const Rect own = transform()->rect();
    const float left = own.x + paddingLeft();
    const float top = own.y + own.height - paddingTop();
    const float availW = own.width - paddingLeft() - paddingRight();
    const float availH = own.height - paddingTop() - paddingBottom();
    const int a = static_cast<int>(childAlignment);
    // The enum value is read as a 3×3 grid, row by row: 5 gives 5 % 3 = 2, factor 1 (right), and 5
    // / 3 = 1, factor 0.5 (middle).
    const float hFactor = (a % 3) * 0.5f;  // left, centre, right
    const float vFactor = (a / 3) * 0.5f;  // upper, middle, lower

    std::vector<Transform*> children = Placed(gameObject());
    float content = 0;
    for (Transform* c : children) content += axis() == 0 ? c->rect().width : c->rect().height;
    if (!children.empty()) content += spacing * static_cast<float>(children.size() - 1);

    // Three children 50 wide with spacing 10 make 170; centred in 300 they start 65 from the left.
    // A column starts at the top and goes down, as y points up.
    float along = axis() == 0 ? left + (availW - content) * hFactor : top - (availH - content) * vFactor;
    for (Transform* c : children) {
        if (!c->isRect()) c->MakeRect();
        const Rect r = c->rect();
        const Vec2 pivot = c->pivot();
        Vec2 p;
        if (axis() == 0) {
            p.x = along + pivot.x * r.width;
            // Positions are set at the pivot, so from the child's top edge it goes down by the
            // part of the height above the pivot.
            p.y = top - (availH - r.height) * vFactor - (1 - pivot.y) * r.height;
            along += r.width + spacing;
        } else {
            p.x = left + (availW - r.width) * hFactor + pivot.x * r.width;
            p.y = along - (1 - pivot.y) * r.height;
            along -= r.height + spacing;
        }
        c->SetLocalPosition({p.x, p.y, c->localPosition().z});
    }

    laidChildren_.clear();
    for (Transform* c : children) laidChildren_.emplace_back(c);
    // Taken after the placing, because MakeRect above may have changed what the signature reads.
    laidOut_ = Signature();
}

}  // namespace engine
