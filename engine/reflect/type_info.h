/*
 * Builds run-time descriptions of C++ types, so that fields can be reached by name and offset and
 * operations called with a Value. The first call to a type's StaticType runs BuildType, which
 * passes a TypeInfo to the type's Describe; the chained calls there fill one static
 * TypeDescriptor. Field types go through FieldTypeOf, which keeps one FieldType for each C++ type,
 * and operation arguments go through Arg, which checks and converts them. The stored callbacks
 * cast their untyped pointers without a check, so a caller must pass an object of the type the
 * descriptor belongs to.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "engine/core/transform.h"
#include "engine/core/type.h"

namespace engine {

// Names of an enum's values, in order from 0; specialise with ENGINE_ENUM_NAMES.
template <typename E>
struct EnumNames;

// Use it at global scope, since it specialises a template through its qualified name. Names are
// matched by position: in {"A", "B", "C"} the name "C" belongs to the value 2.
#define ENGINE_ENUM_NAMES(E, ...)                                                             \
    template <>                                                                               \
    struct engine::EnumNames<E> {                                                             \
        static const ::engine::EnumInfo& Info() {                                             \
            static const ::engine::EnumInfo info = ::engine::MakeEnumInfo(#E, {__VA_ARGS__}); \
            return info;                                                                      \
        }                                                                                     \
    };

EnumInfo MakeEnumInfo(const char* typeName, std::initializer_list<const char*> names);

namespace detail {

// Element exists just in the matching specialisation, so code may name it only inside a branch
// already tested with value.
template <typename T>
struct IsVector : std::false_type {};
template <typename E>
struct IsVector<std::vector<E>> : std::true_type {
    using Element = E;
};
template <typename T>
struct IsRef : std::false_type {};
template <typename U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};
template <typename T>
struct IsEvent : std::false_type {};
template <typename... A>
struct IsEvent<Event<A...>> : std::true_type {};

// Set while a type describes itself, so that a field or an operation naming its own type
// (a Ref<T> inside T) does not ask for the descriptor being built.
template <typename T>
struct Building {
    // Non-null just between the two assignments in BuildType, while T::Describe runs.
    static inline const char* name = nullptr;
};

template <typename U>
std::string TypeNameOf() {
    if constexpr (std::is_same_v<U, GameObject>) {
        return "GameObject";
    } else if constexpr (requires { U::StaticType(); }) {
        // This test has to come first: calling StaticType here would re-enter the initialiser of
        // its own static while it still runs, which is undefined behaviour.
        if (Building<U>::name) return Building<U>::name;
        return U::StaticType().name;
    } else {
        return "Component";
    }
}

// Turns the game object a reference names into what the reference points at: the object itself, or
// its component of type U. Null in gives null out.
template <typename U>
Object* ResolveRef(GameObject* go) {
    if (!go) return nullptr;
    if constexpr (std::is_same_v<U, GameObject>) {
        return go;
    } else {
        return go->GetComponent<U>();
    }
}

// What an argument of type P is called in error messages and which Value kind carries it.
template <typename P>
struct Arg {
    using Bare = std::remove_cvref_t<P>;
    // Chosen after const and & are stripped, so const std::string& counts as String. Whatever is
    // not one of the four lands in Object; a double parameter therefore does not count as a number
    // and fails to compile at the dynamic_cast in Get.
    static constexpr Value::Kind kind = std::is_same_v<Bare, bool>          ? Value::Kind::Bool
                                        : std::is_same_v<Bare, int>         ? Value::Kind::Int
                                        : std::is_same_v<Bare, float>       ? Value::Kind::Float
                                        : std::is_same_v<Bare, std::string> ? Value::Kind::String
                                                                            : Value::Kind::Object;
    static std::string Name() {
        if constexpr (kind == Value::Kind::Object) {
            return TypeNameOf<std::remove_pointer_t<Bare>>();
        } else {
            return KindName(kind);
        }
    }
    // Fills `why` just when it returns false.
    static bool Accepts(const Value& v, std::string& why);
    // Expects a value that Accepts has passed; it does no checking of its own.
    static Bare Get(const Value& v);
};

template <typename P>
bool Arg<P>::Accepts(const Value& v, std::string& why) {
    bool ok = false;
    if constexpr (kind == Value::Kind::Bool) {
        ok = v.kind() == Value::Kind::Bool;
    } else if constexpr (kind == Value::Kind::Int) {
        // A float passes when it survives the trip through int: 3.0 becomes 3 and compares equal,
        // 2.5 becomes 2 and is refused.
        ok = v.kind() == Value::Kind::Int ||
             (v.kind() == Value::Kind::Float &&
              v.AsFloat() == static_cast<float>(static_cast<int>(v.AsFloat())));
    } else if constexpr (kind == Value::Kind::Float) {
        ok = v.kind() == Value::Kind::Float || v.kind() == Value::Kind::Int;
    } else if constexpr (kind == Value::Kind::String) {
        ok = v.kind() == Value::Kind::String;
    } else {
        ok = v.kind() == Value::Kind::Object;
        // A null object is a valid argument and reaches the operation as nullptr. A non-null one
        // is tried with Get itself, so the check and the later conversion cannot disagree about
        // what leads to the wanted type.
        if (ok && v.AsObject() && !Get(v)) {
            why = Str("expects ", Name(), ", got ", v.Describe());
            return false;
        }
    }
    if (!ok) why = Str("expects ", Name(), ", got ", v.Describe());
    return ok;
}

template <typename P>
typename Arg<P>::Bare Arg<P>::Get(const Value& v) {
    if constexpr (kind == Value::Kind::Bool) {
        return v.AsBool();
    } else if constexpr (kind == Value::Kind::Int) {
        // The cast drops no fraction, as Accepts lets through whole floats only.
        return v.kind() == Value::Kind::Int ? v.AsInt() : static_cast<int>(v.AsFloat());
    } else if constexpr (kind == Value::Kind::Float) {
        return v.AsFloat();
    } else if constexpr (kind == Value::Kind::String) {
        return v.AsString();
    } else {
        using U = std::remove_pointer_t<Bare>;
        Object* o = v.AsObject();
        if constexpr (std::is_same_v<U, Object>) {
            return o;
        } else if constexpr (std::is_same_v<U, GameObject>) {
            // A component stands for the game object it sits on.
            if (auto* go = dynamic_cast<GameObject*>(o)) return go;
            if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
            return nullptr;
        } else {
            // The object itself is tried before its game object, so a component passed directly is
            // the one used, not whichever GetComponent would find beside it.
            if (auto* u = dynamic_cast<U*>(o)) return u;
            if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<U>();
            if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject()->GetComponent<U>();
            return nullptr;
        }
    }
}

// Declared ahead because MakeFieldType needs it for list elements, while its own definition needs
// MakeFieldType.
template <typename V>
const FieldType& FieldTypeOf();

// Lets code that knows just a void* work on a vector. `at` does no range check, and its pointer
// goes stale once a resize moves the elements. A std::vector<bool> does not compile here, as its
// elements have no address.
template <typename L>
ListOps ListOpsOf() {
    ListOps ops;
    ops.size = [](void* l) { return static_cast<L*>(l)->size(); };
    ops.resize = [](void* l, size_t n) { static_cast<L*>(l)->resize(n); };
    ops.at = [](void* l, size_t i) -> void* { return &(*static_cast<L*>(l))[i]; };
    return ops;
}

// Describes an event with one argument by the same Arg rules as an operation, so both name and
// check types alike.
template <typename A>
FieldType EventTypeOf() {
    FieldType t;
    t.kind = FieldKind::Event;
    t.eventArg = Arg<A>::kind;
    t.eventArgType = Arg<A>::Name();
    return t;
}

template <typename V>
FieldType MakeFieldType() {
    FieldType t;
    if constexpr (std::is_same_v<V, bool>) {
        t.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<V, int>) {
        t.kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<V, float>) {
        t.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<V, std::string>) {
        t.kind = FieldKind::String;
    } else if constexpr (std::is_same_v<V, Vec2>) {
        t.kind = FieldKind::Vec2;
    } else if constexpr (std::is_same_v<V, Vec3>) {
        t.kind = FieldKind::Vec3;
    } else if constexpr (std::is_same_v<V, Color>) {
        t.kind = FieldKind::Color;
    } else if constexpr (std::is_same_v<V, Sprite>) {
        t.kind = FieldKind::Sprite;
    } else if constexpr (std::is_same_v<V, AudioClip>) {
        t.kind = FieldKind::Clip;
    } else if constexpr (std::is_same_v<V, Template>) {
        t.kind = FieldKind::Template;
    } else if constexpr (std::is_enum_v<V>) {
        // An enum with a smaller base, such as uint8_t, is refused: going through an int would
        // touch the bytes next to it.
        static_assert(sizeof(V) == sizeof(int), "enum fields are stored as int");
        t.kind = FieldKind::Enum;
        // Needs ENGINE_ENUM_NAMES for V to be visible here; without it EnumNames<V> is incomplete
        // and this fails to compile.
        t.enumInfo = &EnumNames<V>::Info();
    } else if constexpr (IsRef<V>::value) {
        using U = typename IsRef<V>::Target;
        // Static, so the pointer kept in the FieldType stays valid after this function returns.
        static const RefTarget target{TypeNameOf<U>(), &ResolveRef<U>};
        t.kind = FieldKind::Ref;
        t.ref = &target;
    } else if constexpr (std::is_same_v<V, Event<>>) {
        // Tested before IsEvent, whose branch deduces exactly one argument and would not compile
        // for none.
        t.kind = FieldKind::Event;
    } else if constexpr (IsEvent<V>::value) {
        // The null pointer carries just the type from which A is deduced; it is not dereferenced.
        // An event with two arguments matches nothing here and does not compile.
        t = []<typename A>(Event<A>*) { return EventTypeOf<A>(); }(static_cast<V*>(nullptr));
    } else if constexpr (IsVector<V>::value) {
        t.kind = FieldKind::List;
        // Recurses for a vector of vectors until it meets an element that is not one.
        t.element = &FieldTypeOf<typename IsVector<V>::Element>();
        t.list = ListOpsOf<V>();
    } else {
        // The condition depends on V, so it fires just when an unsupported type reaches this
        // branch.
        static_assert(sizeof(V) == 0, "this field type cannot be registered");
    }
    return t;
}

// Copies one field's value; both pointers must point at a V.
template <typename V>
void AssignValue(void* dst, const void* src) {
    if constexpr (IsEvent<V>::value) {
        // Only the persistent calls are copied; the rest of the destination event is left alone.
        static_cast<V*>(dst)->persistentCalls() = static_cast<const V*>(src)->persistentCalls();
    } else if constexpr (IsVector<V>::value) {
        auto& d = *static_cast<V*>(dst);
        const auto& s = *static_cast<const V*>(src);
        // The destination takes the source's length: three elements over five leave three. Going
        // element by element, rather than assigning the vector, keeps the event rule above for
        // events inside lists.
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) AssignValue<typename IsVector<V>::Element>(&d[i], &s[i]);
    } else {
        *static_cast<V*>(dst) = *static_cast<const V*>(src);
    }
}

template <typename V>
const FieldType& FieldTypeOf() {
    // Built on first use and kept for the life of the process, so FieldInfo and FieldType may hold
    // plain pointers to it.
    static const FieldType type = [] {
        FieldType t = MakeFieldType<V>();
        t.assign = &AssignValue<V>;
        // The cast goes through V* because a base need not start at the same address as the
        // object; a void* read directly as RefBase* could be off. The same holds for events.
        if constexpr (IsRef<V>::value) t.asRef = [](void* f) -> RefBase* { return static_cast<V*>(f); };
        if constexpr (IsEvent<V>::value) t.asEvent = [](void* f) -> EventBase* { return static_cast<V*>(f); };
        return t;
    }();
    return type;
}

}  // namespace detail

// Registers a component type's fields and the operations reachable by name.
template <typename T>
class TypeInfo {
public:
    explicit TypeInfo(TypeDescriptor& d) : d_(d) {}

    // Inherit the registered fields and operations of a registered base type.
    template <typename B>
    TypeInfo& Base() {
        // Stores a pointer and copies nothing. Calling StaticType here also builds B's descriptor
        // if it does not exist yet.
        d_.base = &B::StaticType();
        return *this;
    }

    template <typename V>
    TypeInfo& Field(const char* name, V T::*member) {
        // The member pointer is captured, so the accessor finds the field in whichever T it is
        // given.
        d_.fields.push_back(FieldInfo{name, &detail::FieldTypeOf<V>(), [member](Component* c) -> void* {
                                          return &(static_cast<T*>(c)->*member);
                                      }});
        return *this;
    }

    // A field the type cannot work without: a scene or template that leaves it unset (no
    // reference, an empty list, no asset) does not load, and the error names the file, the
    // object and the field. The type's code may then use it without checking.
    template <typename V>
    TypeInfo& Required(const char* name, V T::*member) {
        Field(name, member);
        // back() is the entry Field has just added.
        d_.fields.back().required = true;
        return *this;
    }
    // An inherited field this type needs set, as if it had been registered Required here.
    TypeInfo& Require(const char* inheritedField) {
        // Recorded by name alone; nothing here checks that such a field exists.
        d_.alsoRequired.push_back(inheritedField);
        return *this;
    }

    // An int field (its own or inherited) that a scene may not set below `least`: one that
    // does does not load, and the error names the field and both numbers.
    TypeInfo& AtLeast(const char* field, int least) {
        d_.minimums.emplace_back(field, least);
        return *this;
    }

    // An operation with no argument or one; one that returns a Routine starts it.
    template <typename R, typename... A>
    TypeInfo& Method(const char* name, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "operations reachable by name take no argument or one");
        MethodInfo m;
        m.name = name;
        if constexpr (sizeof...(A) == 0) {
            m.accepts = [](const Value& v, std::string& why) {
                // None is how a caller says there is no argument; a null object is still an
                // argument and is refused.
                if (v.kind() == Value::Kind::None) return true;
                why = Str("takes no argument, got ", v.Describe());
                return false;
            };
            // Split by return type because a void call cannot be passed to Finish as an argument.
            if constexpr (std::is_void_v<R>) {
                m.call = [fn](Object* self, const Value&) { (static_cast<T*>(self)->*fn)(); };
            } else {
                m.call = [fn](Object* self, const Value&) {
                    Finish(static_cast<T*>(self), (static_cast<T*>(self)->*fn)());
                };
            }
        } else {
            using P = std::tuple_element_t<0, std::tuple<A...>>;
            m.arg = detail::Arg<P>::kind;
            m.argType = detail::Arg<P>::Name();
            // `call` converts without checking, so `accepts` must have passed the same value
            // first.
            m.accepts = &detail::Arg<P>::Accepts;
            if constexpr (std::is_void_v<R>) {
                // Get returns by value, so a const std::string& parameter is bound to a temporary
                // that ends with the call; the operation must copy what it wants to keep.
                m.call = [fn](Object* self, const Value& v) {
                    (static_cast<T*>(self)->*fn)(detail::Arg<P>::Get(v));
                };
            } else {
                m.call = [fn](Object* self, const Value& v) {
                    Finish(static_cast<T*>(self), (static_cast<T*>(self)->*fn)(detail::Arg<P>::Get(v)));
                };
            }
        }
        d_.methods.push_back(std::move(m));
        return *this;
    }
    // A handler of a message sent by name; the same as an operation.
    template <typename F>
    TypeInfo& Message(const char* name, F fn) {
        return Method(name, fn);
    }

private:
    // Starts a returned Routine on the object; a result of another type is dropped. A Routine from
    // a type that is not a Script stops the build.
    template <typename R>
    static void Finish(T* self, R&& result) {
        if constexpr (std::is_same_v<std::remove_cvref_t<R>, Routine>) {
            if constexpr (std::is_base_of_v<Script, T>) {
                self->StartCoroutine(std::move(result));
            } else {
                static_assert(std::is_base_of_v<Script, T>, "only scripts run routines");
            }
        }
    }

    TypeDescriptor& d_;
};

// To be run once for each T, which the static in StaticType ensures: a second run would append the
// same fields and operations to the same descriptor again.
template <typename T>
const TypeDescriptor& BuildType(const char* name) {
    static TypeDescriptor d;
    d.name = name;
    // An abstract type, or one without a default constructor, leaves `create` unset; it can still
    // be described and serve as a base.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        d.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    // Set before Describe, where a Ref<T> field or a T* argument may ask for this name.
    detail::Building<T>::name = name;
    TypeInfo<T> info(d);
    T::Describe(info);
    // Cleared so that later requests go through StaticType again.
    detail::Building<T>::name = nullptr;
    return d;
}

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// Defines T::StaticType and registers T by its class name, for scene files.
#define ENGINE_REGISTER(T)                                                     \
    const ::engine::TypeDescriptor& T::StaticType() {                          \
        static const ::engine::TypeDescriptor& d = ::engine::BuildType<T>(#T); \
        return d;                                                              \
    }                                                                          \
    [[maybe_unused]] static const bool ENGINE_CONCAT(registered_, __LINE__) =  \
        (::engine::TypeDescriptor::Register(T::StaticType()), true);

}  // namespace engine
