#include "engine/core/type.h"

#include <map>

#include "engine/core/log.h"

namespace engine {

const char* EnumInfo::NameOf(int v) const {
    for (const auto& [n, value] : values)
        if (value == v) return n.c_str();
    return "?";
}

bool EnumInfo::ValueOf(const std::string& name, int& out) const {
    for (const auto& [n, value] : values)
        if (n == name) {
            out = value;
            return true;
        }
    return false;
}

const FieldInfo* TypeDescriptor::FindField(std::string_view field) const {
    for (const TypeDescriptor* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeDescriptor::FindMethod(std::string_view method) const {
    for (const TypeDescriptor* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

bool TypeDescriptor::IsA(const TypeDescriptor& other) const {
    for (const TypeDescriptor* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

void TypeDescriptor::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (base) base->ForEachField(fn);
    for (const auto& f : fields) fn(f);
}

namespace {
std::map<std::string, const TypeDescriptor*, std::less<>>& Registry() {
    static std::map<std::string, const TypeDescriptor*, std::less<>> r;
    return r;
}
}  // namespace

const TypeDescriptor* TypeDescriptor::Find(std::string_view typeName) {
    auto& r = Registry();
    auto it = r.find(typeName);
    return it == r.end() ? nullptr : it->second;
}

void TypeDescriptor::Register(const TypeDescriptor& type) { Registry()[type.name] = &type; }

bool CallMethod(Object* self, const TypeDescriptor& type, const MethodInfo& method, const Value& arg) {
    std::string why;
    if (!method.accepts(arg, why)) {
        Log::Error(Str(type.name, ".", method.name, ": ", why));
        return false;
    }
    method.call(self, arg);
    return true;
}

}  // namespace engine
