#pragma once

#include <string_view>

namespace engine {

// How a tween's progress bends between its start and its end.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased progress at t in [0, 1]; exactly 0 at 0 and 1 at 1. Back and elastic leave [0, 1] on the way.
float EaseValue(Ease ease, float t);

// "linear", "easeInQuad", …, "easeInOutBounce": the names the named-parameter tweens take.
const char* EaseName(Ease ease);
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace engine
