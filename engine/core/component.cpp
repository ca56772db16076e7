/*
 * Forwards calls to the owning object and copes with having none: transform() gives null, name()
 * an empty string.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // Set before Sync, which is handed only the component.
    enabled_ = on;
    World::Sync(this);
}

void Component::SendMessage(const std::string& method, const Value& arg) const {
    if (gameObject_) gameObject_->SendMessage(method, arg);
}

}  // namespace engine
