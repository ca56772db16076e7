/*
 * Registers the row layout, which adds no fields to those of LayoutGroup.
 */
#include "engine/ui/horizontal_layout_group.h"

#include "engine/reflect/type_info.h"

namespace engine {

void HorizontalLayoutGroup::Describe(TypeInfo<HorizontalLayoutGroup>& t) {
    t.Base<LayoutGroup>();
}
ENGINE_REGISTER(HorizontalLayoutGroup)

}  // namespace engine
