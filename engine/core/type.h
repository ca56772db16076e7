#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/value.h"

namespace engine {

class Component;
class EventBase;
class GameObject;
class Object;
class RefBase;

// What a registered field holds; scene files, cloning and plays read and write fields
// through these descriptions.
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    Enum,
    Ref,
    Sprite,
    Clip,
    Template,
    Event,
    List
};

struct EnumInfo {
    std::string typeName;
    std::vector<std::pair<std::string, int>> values;
    const char* NameOf(int v) const;
    bool ValueOf(const std::string& name, int& out) const;
};

// Which part of a referenced object a Ref<T> field takes: the object, its transform or a component.
struct RefTarget {
    std::string typeName;
    Object* (*resolve)(GameObject*);
};

struct ListOps {
    size_t (*size)(void* list) = nullptr;
    void (*resize)(void* list, size_t n) = nullptr;
    void* (*at)(void* list, size_t i) = nullptr;
};

struct FieldType {
    FieldKind kind = FieldKind::Int;
    const EnumInfo* enumInfo = nullptr;
    const RefTarget* ref = nullptr;
    const FieldType* element = nullptr;  // List
    ListOps list;                        // List
    Value::Kind eventArg = Value::Kind::None;
    std::string eventArgType;  // for a component or object argument
    // Copies one value; an event copies only its scene-bound calls, never run-time listeners.
    void (*assign)(void* dst, const void* src) = nullptr;
    RefBase* (*asRef)(void* field) = nullptr;      // Ref
    EventBase* (*asEvent)(void* field) = nullptr;  // Event
};

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::function<void*(Component*)> address;
    bool required = false;  // a scene or template that leaves it unset does not load
};

// An operation reachable by name, with no argument or one.
struct MethodInfo {
    std::string name;
    Value::Kind arg = Value::Kind::None;
    std::string argType;  // "bool", "int", …, or the component type the argument must be
    // Checks the argument against the operation's parameter; on a mismatch says why.
    std::function<bool(const Value&, std::string& why)> accepts;
    std::function<void(Object* self, const Value& arg)> call;
};

class TypeDescriptor {
public:
    std::string name;
    const TypeDescriptor* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Fields of a base type this type needs set (a station that uses the stove needs its button).
    std::vector<std::string> alsoRequired;
    // Int fields (its own or inherited) with the least value a scene may give them.
    std::vector<std::pair<std::string, int>> minimums;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    bool IsA(const TypeDescriptor& other) const;
    // Base type's fields first, in declaration order.
    void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
    // Whether the field must be set on a component of this type when its scene loads.
    bool IsRequired(const FieldInfo& field) const;
    // The names of the required fields that `c` (of this type) leaves unset: an empty
    // reference, list, asset path or string. A required name with no such field is listed too.
    std::vector<std::string> UnsetRequired(Component* c) const;
    // Each int field of `c` below its minimum, with what is wrong ("is 1; it must be at least 2").
    std::vector<std::pair<std::string, std::string>> BelowMinimum(Component* c) const;

    // The registry of component types by name.
    static const TypeDescriptor* Find(std::string_view typeName);
    static void Register(const TypeDescriptor& type);
};

// Calls `method` on `self` after checking its argument; logs an error naming type,
// operation and what was wrong when the argument does not fit.
bool CallMethod(Object* self, const TypeDescriptor& type, const MethodInfo& method, const Value& arg);

}  // namespace engine
