#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

// Children left to right.
class HorizontalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)

protected:
    int axis() const override { return 0; }
};

}  // namespace engine
