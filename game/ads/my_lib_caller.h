#pragma once

#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {
class Text;
}

namespace game {

// Starts the app's native part once: its plugin class's "InitDagger".
class MyLibCaller : public engine::Script {
    ENGINE_COMPONENT(MyLibCaller)

public:
    static constexpr const char* kPluginClass = "com.platterly.plugin.MyLib";
    engine::Ref<engine::Text> txt;  // not used

    void Start() override;
};

}  // namespace game
