/*
 * Turns a Value, or just its kind, into words for messages. KindName names the bare kind, while
 * Describe adds the content, so an int holding 3 reads "int 3".
 */
#include "engine/core/value.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

const char* KindName(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::None: return "nothing";
        case Value::Kind::Bool: return "bool";
        case Value::Kind::Int: return "int";
        case Value::Kind::Float: return "float";
        case Value::Kind::String: return "string";
        case Value::Kind::Object: return "object";
    }
    // Reached only when a number cast to Kind matches no enumerator.
    return "?";
}

std::string Value::Describe() const {
    switch (kind_) {
        case Kind::None: return "no argument";
        case Kind::Bool: return b_ ? "bool true" : "bool false";
        case Kind::Int: return Str("int ", i_);
        case Kind::Float: return Str("float ", f_);
        case Kind::String: return Str("string \"", s_, "\"");
        case Kind::Object: {
            Object* o = AsObject();
            // The reference is weak, so this covers an object destroyed since the value was made
            // as well as a null one.
            if (!o) return "null";
            if (auto* go = dynamic_cast<GameObject*>(o)) return Str("object \"", go->name(), "\"");
            if (auto* c = dynamic_cast<Component*>(o)) return Str(c->Type().name, " on \"", c->name(), "\"");
            return "object";
        }
    }
    return "?";
}

}  // namespace engine
