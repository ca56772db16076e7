// Registration of the core's own types, kept here so that the core does not depend on reflection.
#include "engine/reflect/type_info.h"

namespace engine {

EnumInfo MakeEnumInfo(const char* typeName, std::initializer_list<const char*> names) {
    EnumInfo info;
    info.typeName = typeName;
    int value = 0;
    for (const char* n : names) info.values.emplace_back(n, value++);
    return info;
}

void Component::Describe(TypeInfo<Component>&) {}
ENGINE_REGISTER(Component)

void Script::Describe(TypeInfo<Script>& t) { t.Base<Component>(); }
ENGINE_REGISTER(Script)

void Transform::Describe(TypeInfo<Transform>& t) {
    t.Base<Component>();
    t.Method("SetAsLastSibling", &Transform::SetAsLastSibling);
    t.Method("SetAsFirstSibling", &Transform::SetAsFirstSibling);
}
ENGINE_REGISTER(Transform)

// A game object is a target of scene-bound events too ("SetActive" on a panel).
const TypeDescriptor& GameObject::StaticType() {
    static const TypeDescriptor d = [] {
        TypeDescriptor t;
        t.name = "GameObject";
        MethodInfo setActive;
        setActive.name = "SetActive";
        setActive.arg = Value::Kind::Bool;
        setActive.argType = "bool";
        setActive.accepts = &detail::Arg<bool>::Accepts;
        setActive.call = [](Object* self, const Value& v) { static_cast<GameObject*>(self)->SetActive(v.AsBool()); };
        t.methods.push_back(std::move(setActive));
        return t;
    }();
    return d;
}

}  // namespace engine
