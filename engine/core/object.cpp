/*
 * Points the shared Life at the object and clears it on destruction, which makes weak references
 * read null.
 */
#include "engine/core/object.h"

namespace engine {

Object::Object() : life_(std::make_shared<Life>()) { life_->target = this; }

Object::~Object() { life_->target = nullptr; }

}  // namespace engine
