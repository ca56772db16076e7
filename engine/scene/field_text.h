#pragma once

#include <string>

#include "engine/core/type.h"

namespace engine {

class Component;
class GameObject;

// A registered field as text, the way a play's `field` condition and `dump` read it:
// true/false, 3, 0.5, (x, y), #RRGGBBAA, enum names, object paths or null, asset paths, [a, b].
std::string FieldToText(Component* c, const FieldInfo& f);

// Whether the field reads `text`; numbers match within a small tolerance. `why` is set
// only when `text` cannot be read as a value of the field's kind.
bool FieldMatches(Component* c, const FieldInfo& f, const std::string& text, std::string& why);

// "Image.sprite" on `go`: its first component of that type (or a derived one) and the field.
bool FindField(GameObject* go, const std::string& typeDotField, Component*& c, const FieldInfo*& f,
               std::string& why);

}  // namespace engine
