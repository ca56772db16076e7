#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/script.h"
#include "engine/render/draw_context.h"

namespace engine {

class GameObject;

// Places its active children in a row or a column, in sibling order, each at its own size.
// The children are re-placed whenever the set of active children, their order, their
// sizes or the group's own settings change, checked every frame.
class LayoutGroup : public Script {
    ENGINE_COMPONENT(LayoutGroup)

public:
    float spacing = 0;
    // left, right, top, bottom, in UI units.
    std::vector<float> padding{0, 0, 0, 0};
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void OnEnable() override;
    void LateUpdate() override;

    // Places the children now, without waiting for the end of the frame.
    void LayoutNow();

    float paddingLeft() const { return Pad(0); }
    float paddingRight() const { return Pad(1); }
    float paddingTop() const { return Pad(2); }
    float paddingBottom() const { return Pad(3); }

protected:
    // 0 lays out along x, 1 along y.
    virtual int axis() const = 0;

private:
    float Pad(int i) const { return i < static_cast<int>(padding.size()) ? padding[i] : 0; }
    std::vector<float> Signature() const;

    std::vector<float> laidOut_;
    std::vector<RefBase> laidChildren_;
    bool warnedPadding_ = false;
};

}  // namespace engine
