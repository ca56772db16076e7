#pragma once

#include "engine/reflect/type_info.h"
#include "engine/render/draw_context.h"

// Scene files name a text's alignment and a layout's child alignment by these.
ENGINE_ENUM_NAMES(engine::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
