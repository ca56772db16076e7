#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/script.h"

namespace engine {

class Text;

// The engine demo's button counter: each click counts and shows the count in a text.
class DemoCounter : public Script {
    ENGINE_COMPONENT(DemoCounter)

public:
    Ref<Text> label;
    std::string format = "Taps: ";
    int taps = 0;

    void Start() override;
    void Count();

private:
    void Show();
};

}  // namespace engine
