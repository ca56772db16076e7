/*
 * Registers the vertical layout group for reflection, with no fields beyond those of LayoutGroup.
 */
#include "engine/ui/vertical_layout_group.h"

#include "engine/reflect/type_info.h"

namespace engine {

void VerticalLayoutGroup::Describe(TypeInfo<VerticalLayoutGroup>& t) {
    t.Base<LayoutGroup>();
}
ENGINE_REGISTER(VerticalLayoutGroup)

}  // namespace engine
