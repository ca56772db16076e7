/*
 * Calls one static method of the native plugin class when the component starts, and describes the
 * component to the engine's reflection.
 */
#include "game/ads/my_lib_caller.h"

#include "engine/reflect/type_info.h"
#include "engine/services/native_plugin.h"
#include "engine/ui/text.h"

namespace game {

void MyLibCaller::Describe(engine::TypeInfo<MyLibCaller>& t) {
    t.Base<engine::Script>();
    t.Field("txt", &MyLibCaller::txt);
}
ENGINE_REGISTER(MyLibCaller)

void MyLibCaller::Start() {
    engine::NativePlugin::CallStatic(kPluginClass, "InitDagger");
}

}  // namespace game
