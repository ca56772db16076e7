#include "game/frame/show_toast.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/notice.h"
#include "engine/reflect/type_info.h"

namespace game {

void ShowToast::Describe(engine::TypeInfo<ShowToast>& t) {
    t.Base<engine::Script>();
    t.Field("toastString", &ShowToast::toastString);
    t.Method("showToastOnUiThread", &ShowToast::showToastOnUiThread);
}
ENGINE_REGISTER(ShowToast)

void ShowToast::showToastOnUiThread(const std::string& text) {
    toastString = text;
    // The notice is drawn by the main loop itself: there is no other thread to hand it to.
    engine::Log::Info(engine::Str(gameObject()->name(), ": Running on UI thread"));
    engine::Notice::Show(toastString);
}

}  // namespace game
