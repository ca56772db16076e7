#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

// Children top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)

protected:
    int axis() const override { return 1; }
};

}  // namespace engine
