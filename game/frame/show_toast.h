#pragma once

#include <string>

#include "engine/core/script.h"

namespace game {

// The short notice on the scene object "Toast": a line of text over the game that goes
// away by itself and needs no reply.
class ShowToast : public engine::Script {
    ENGINE_COMPONENT(ShowToast)

public:
    std::string toastString;  // the text shown last

    void showToastOnUiThread(const std::string& toastString);
};

}  // namespace game
