/*
 * Looks up and checks components through descriptions of their types. Each descriptor lists just
 * what its own type adds and links to its base, so most queries walk that chain from the derived
 * type upwards. A registry maps type names to descriptors. UnsetRequired and BelowMinimum read
 * field values through the descriptors and return what is wrong as text, without logging or
 * changing anything.
 */
#include "engine/core/type.h"

#include <map>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

// If several names share a value, the first one listed is returned. The pointer belongs to the
// stored string and lasts no longer than it.
const char* EnumInfo::NameOf(int v) const {
    for (const auto& [n, value] : values)
        if (value == v) return n.c_str();
    return "?";
}

// On an unknown name, out keeps the value it had.
bool EnumInfo::ValueOf(const std::string& name, int& out) const {
    for (const auto& [n, value] : values)
        if (n == name) {
            out = value;
            return true;
        }
    return false;
}

// The derived type is searched first, so its field hides one of the same name in a base.
const FieldInfo* TypeDescriptor::FindField(std::string_view field) const {
    for (const TypeDescriptor* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

// The scheduler keeps the returned pointer for as long as a call is pending, so a type's method
// list must not change once calls can be made.
const MethodInfo* TypeDescriptor::FindMethod(std::string_view method) const {
    for (const TypeDescriptor* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

bool TypeDescriptor::IsA(const TypeDescriptor& other) const {
    // Types are compared by address, which relies on one descriptor for each type. A type is also
    // its own kind.
    for (const TypeDescriptor* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

void TypeDescriptor::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
    // Base fields come first, so the order runs from the root type down to this one.
    if (base) base->ForEachField(fn);
    for (const auto& f : fields) fn(f);
}

bool TypeDescriptor::IsRequired(const FieldInfo& field) const {
    if (field.required) return true;
    // A derived type can require a field that it inherits; the same field then stays optional on
    // the base type itself.
    for (const TypeDescriptor* t = this; t; t = t->base)
        for (const auto& name : t->alsoRequired)
            if (name == field.name) return true;
    return false;
}

std::vector<std::string> TypeDescriptor::UnsetRequired(Component* c) const {
    std::vector<std::string> unset;
    ForEachField([&](const FieldInfo& f) {
        if (!IsRequired(f)) return;
        void* p = f.address(c);
        bool set = true;
        switch (f.type->kind) {
            case FieldKind::Ref:
                set = f.type->asRef(p)->Raw() != nullptr;
                break;
            case FieldKind::List:
                set = f.type->list.size(p) > 0;
                break;
            case FieldKind::Sprite:
                set = !static_cast<Sprite*>(p)->path().empty();
                break;
            case FieldKind::Clip:
                set = !static_cast<AudioClip*>(p)->path().empty();
                break;
            case FieldKind::Template:
                set = !static_cast<Template*>(p)->path().empty();
                break;
            case FieldKind::String:
                set = !static_cast<std::string*>(p)->empty();
                break;
            // Other kinds have no unset state and count as set, so a required Int of 0 is not
            // reported.
            default:
                break;
        }
        if (!set) unset.push_back(f.name);
    });
    // A name that matches no field would otherwise go unnoticed, since the pass above visits only
    // fields that exist.
    for (const TypeDescriptor* t = this; t; t = t->base)
        for (const auto& name : t->alsoRequired)
            if (!FindField(name)) unset.push_back(name + " (no such field)");
    return unset;
}

std::vector<std::pair<std::string, std::string>> TypeDescriptor::BelowMinimum(Component* c) const {
    std::vector<std::pair<std::string, std::string>> below;
    for (const TypeDescriptor* t = this; t; t = t->base)
        for (const auto& [name, least] : t->minimums) {
            // The search starts at this type and not at t, the one that declares the minimum.
            const FieldInfo* f = FindField(name);
            if (!f) {
                below.emplace_back(name, "no such field");
                continue;
            }
            // Minimums apply to Int fields only. With a least value of 1, a field at 0 is reported
            // and one at 1 passes.
            if (f->type->kind != FieldKind::Int) continue;
            const int value = *static_cast<const int*>(f->address(c));
            if (value < least)
                below.emplace_back(name, "is " + std::to_string(value) + "; it must be at least " + std::to_string(least));
        }
    return below;
}

namespace {
std::map<std::string, const TypeDescriptor*, std::less<>>& Registry() {
    // Built on first use, so types can register during static initialisation whatever the order of
    // the source files. The transparent comparator lets Find search by string_view without making
    // a string.
    static std::map<std::string, const TypeDescriptor*, std::less<>> r;
    return r;
}
}  // namespace

const TypeDescriptor* TypeDescriptor::Find(std::string_view typeName) {
    auto& r = Registry();
    auto it = r.find(typeName);
    return it == r.end() ? nullptr : it->second;
}

void TypeDescriptor::Register(const TypeDescriptor& type) {
    // Only the address is stored, so the descriptor must outlive its use through the registry. A
    // second type with the same name replaces the first.
    Registry()[type.name] = &type;
}

bool CallMethod(Object* self, const TypeDescriptor& type, const MethodInfo& method, const Value& arg) {
    std::string why;
    // The argument is checked before the call, so a refused one leaves the object untouched. True
    // means that the method was called, not that it achieved anything.
    if (!method.accepts(arg, why)) {
        Log::Error(Str(type.name, ".", method.name, ": ", why));
        return false;
    }
    method.call(self, arg);
    return true;
}

}  // namespace engine
