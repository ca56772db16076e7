/*
 * Turns registered component fields into text and checks text against them. FieldToText and
 * FieldMatches both switch on the field's kind and read the raw address that FieldInfo gives for a
 * component, so the casts there rely on the registered kind matching the real member. Printing
 * recurses through lists, and the list and event comparison reuses it. FindField comes first when
 * a caller has just a "Type.field" name: the component and field it yields are what the other two
 * take.
 */
#include "engine/scene/field_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

namespace engine {

namespace {

// At most six significant digits, so the float nearest 0.1 prints as "0.1" and 1234567 as
// "1.23457e+06".
std::string Number(float v) {
    // Negative zero compares equal to zero, so this assignment replaces it with the positive one.
    if (v == 0) v = 0;  // no "-0"
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// A component prints as the path of its game object, so a ref to a component and a ref to its
// object read the same. A component without an object reads "null", and an object of another kind
// "?".
std::string ObjectText(Object* o) {
    if (!o) return "null";
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->Path();
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject() ? c->gameObject()->Path() : "null";
    return "?";
}

// Strings get quotes here, unlike string fields in ValueText, so that in a printed call the text
// "3" and the number 3 stay apart.
std::string ArgText(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::None:
            return "";
        case Value::Kind::Bool:
            return v.AsBool() ? "true" : "false";
        case Value::Kind::Int:
            return Str(v.AsInt());
        case Value::Kind::Float:
            return Number(v.AsFloat());
        case Value::Kind::String:
            return Str("\"", v.AsString(), "\"");
        case Value::Kind::Object:
            return ObjectText(v.AsObject());
    }
    return "";
}

// `p` must point at a value of exactly the kind `t` describes, since the casts check nothing.
// Lists call back into this for their elements, so a list of lists nests its brackets.
std::string ValueText(const FieldType& t, void* p) {
    switch (t.kind) {
        case FieldKind::Bool:
            return *static_cast<bool*>(p) ? "true" : "false";
        case FieldKind::Int:
            return Str(*static_cast<int*>(p));
        case FieldKind::Float:
            return Number(*static_cast<float*>(p));
        case FieldKind::String:
            return *static_cast<std::string*>(p);
        case FieldKind::Vec2: {
            auto v = *static_cast<Vec2*>(p);
            return Str("(", Number(v.x), ", ", Number(v.y), ")");
        }
        case FieldKind::Vec3: {
            auto v = *static_cast<Vec3*>(p);
            return Str("(", Number(v.x), ", ", Number(v.y), ", ", Number(v.z), ")");
        }
        case FieldKind::Color:
            return static_cast<Color*>(p)->ToHex();
        case FieldKind::Enum:
            return t.enumInfo->NameOf(*static_cast<int*>(p));
        case FieldKind::Ref:
            return ObjectText(t.asRef(p)->Raw());
        case FieldKind::Sprite:
        case FieldKind::Clip:
        case FieldKind::Template: {
            const auto* a = static_cast<AssetHandle*>(p);
            return a->empty() ? "null" : a->path();
        }
        // A call prints as target, type, method and argument, for example `Canvas/Menu
        // Panel.Show(true)`. Calls without a type or method show "?" in that place, so a default
        // entry can still be printed.
        case FieldKind::Event: {
            std::string out = "[";
            const auto& calls = t.asEvent(p)->persistentCalls();
            for (size_t i = 0; i < calls.size(); ++i) {
                const PersistentCall& call = calls[i];
                if (i) out += ", ";
                out += Str(ObjectText(call.target.Raw()), " ", call.type ? call.type->name : "?", ".",
                           call.method ? call.method->name : "?", "(", call.hasArg ? ArgText(call.arg) : "",
                           ")");
            }
            return out + "]";
        }
        case FieldKind::List: {
            std::string out = "[";
            size_t n = t.list.size(p);
            for (size_t i = 0; i < n; ++i) {
                if (i) out += ", ";
                out += ValueText(*t.element, t.list.at(p, i));
            }
            return out + "]";
        }
    }
    return "?";
}

// The whole text must be one finite number: strtod has to stop at the terminating zero, so "3px"
// fails, and "inf" and "nan" are turned down by isfinite.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// "(1, 2)", "1 2", "[1,2]" all read as two numbers.
bool ParseNumbers(std::string text, std::vector<double>& out) {
    // Brackets and commas become spaces, so "(1, 2)" turns into " 1  2 " and the loop reads 1 and
    // then 2. Empty text succeeds with no numbers, which leaves checking the count to the caller.
    for (char& ch : text)
        if (ch == '(' || ch == ')' || ch == '[' || ch == ']' || ch == ',') ch = ' ';
    const char* s = text.c_str();
    while (true) {
        while (*s == ' ') ++s;
        if (!*s) return true;
        char* end = nullptr;
        double v = std::strtod(s, &end);
        // strtod leaves `end` at the start when it finds no number; without this test the loop
        // would never move on. Numbers read before that point stay in `out`.
        if (end == s) return false;
        out.push_back(v);
        s = end;
    }
}

bool Close(double want, float have) {
    return std::fabs(want - have) <= 1e-3 + 1e-5 * std::fabs(want);
}

std::string WithoutSpaces(const std::string& s) {
    std::string out;
    for (char ch : s)
        if (ch != ' ') out += ch;
    return out;
}

// For the path "Canvas/Menu/Play" both the full path and "Play" match. "Menu/Play" does not,
// because text with a slash has to be the whole path.
bool NameOrPath(const std::string& path, const std::string& text) {
    if (path == text) return true;
    if (text.find('/') != std::string::npos) return false;
    auto slash = path.find_last_of('/');
    return (slash == std::string::npos ? path : path.substr(slash + 1)) == text;
}

}  // namespace

std::string FieldToText(Component* c, const FieldInfo& f) {
    return ValueText(*f.type, f.address(c));
}

// A false result has two meanings, told apart by `why`: empty when the text was readable but the
// value differs, filled when the text does not fit the kind. Clearing it first keeps an old
// message from blurring that.
bool FieldMatches(Component* c, const FieldInfo& f, const std::string& text, std::string& why) {
    const FieldType& t = *f.type;
    void* p = f.address(c);
    why.clear();
    switch (t.kind) {
        case FieldKind::Bool: {
            bool want;
            if (text == "true" || text == "1") {
                want = true;
            } else if (text == "false" || text == "0") {
                want = false;
            } else {
                why = Str("expects true or false, got \"", text, "\"");
                return false;
            }
            return *static_cast<bool*>(p) == want;
        }
        case FieldKind::Int:
        case FieldKind::Float: {
            double want;
            if (!ParseNumber(text, want)) {
                why = Str("expects a number, got \"", text, "\"");
                return false;
            }
            float have = t.kind == FieldKind::Int ? static_cast<float>(*static_cast<int*>(p))
                                                  : *static_cast<float*>(p);
            return Close(want, have);
        }
        case FieldKind::Vec2:
        case FieldKind::Vec3: {
            std::vector<double> want;
            const size_t n = t.kind == FieldKind::Vec2 ? 2 : 3;
            if (!ParseNumbers(text, want) || !(want.size() == n || (n == 3 && want.size() == 2))) {
                why = Str("expects ", n == 2 ? "(x, y)" : "(x, y, z)", ", got \"", text, "\"");
                return false;
            }
            // Two numbers are enough for a Vec3 and mean z = 0, so "(1, 2)" matches (1, 2, 0) but
            // not (1, 2, 5).
            if (want.size() == 2 && n == 3) want.push_back(0);
            float have[3] = {0, 0, 0};
            if (n == 2) {
                auto v = *static_cast<Vec2*>(p);
                have[0] = v.x, have[1] = v.y;
            } else {
                auto v = *static_cast<Vec3*>(p);
                have[0] = v.x, have[1] = v.y, have[2] = v.z;
            }
            for (size_t i = 0; i < n; ++i)
                if (!Close(want[i], have[i])) return false;
            return true;
        }
        case FieldKind::Color: {
            Color want;
            if (!Color::FromHex(text, want)) {
                why = Str("expects #RRGGBB or #RRGGBBAA, got \"", text, "\"");
                return false;
            }
            // Both colors are compared as hex text, so a difference too small to show in the hex
            // digits does not count, and the case of the digits typed does not matter.
            return want.ToHex() == static_cast<Color*>(p)->ToHex();
        }
        case FieldKind::Enum: {
            int want;
            if (!t.enumInfo->ValueOf(text, want)) {
                std::string names;
                for (const auto& [n, v] : t.enumInfo->values) names += (names.empty() ? "" : ", ") + n;
                why = Str("expects one of ", names, ", got \"", text, "\"");
                return false;
            }
            return *static_cast<int*>(p) == want;
        }
        case FieldKind::Ref: {
            Object* o = t.asRef(p)->Raw();
            if (text == "null" || text.empty()) return o == nullptr;
            return o && NameOrPath(ObjectText(o), text);
        }
        case FieldKind::Sprite:
        case FieldKind::Clip:
        case FieldKind::Template: {
            const auto* a = static_cast<AssetHandle*>(p);
            if (text == "null" || text.empty()) return a->empty();
            // As with refs, text without a slash may be just the asset's name, while text with a
            // slash must equal its path.
            return !a->empty() &&
                   (a->path() == text || (text.find('/') == std::string::npos && a->name() == text));
        }
        case FieldKind::String:
            return *static_cast<std::string*>(p) == text;
        case FieldKind::Event:
        case FieldKind::List:
            // Spaces are dropped on both sides, so "[1,2]" matches the printed "[1, 2]".
            return WithoutSpaces(ValueText(t, p)) == WithoutSpaces(text);
    }
    return false;
}

bool FindField(GameObject* go, const std::string& typeDotField, Component*& c, const FieldInfo*& f,
               std::string& why) {
    // Both results start as null and are null again on each failure, so a caller cannot pick up a
    // component without its field.
    c = nullptr;
    f = nullptr;
    auto dot = typeDotField.find('.');
    // The split is at the first dot and both halves must be non-empty: "Image.sprite" gives
    // "Image" and "sprite", while ".sprite" and "Image." are refused.
    if (!go || dot == std::string::npos || dot == 0 || dot + 1 == typeDotField.size()) {
        why = Str("expects TYPE.FIELD, got \"", typeDotField, "\"");
        return false;
    }
    const std::string typeName = typeDotField.substr(0, dot);
    const std::string fieldName = typeDotField.substr(dot + 1);
    const TypeDescriptor* type = TypeDescriptor::Find(typeName);
    if (!type) {
        why = Str("unknown component type \"", typeName, "\"");
        return false;
    }
    c = go->GetComponent(*type);
    if (!c) {
        why = Str("\"", go->Path(), "\" has no ", typeName);
        return false;
    }
    // The lookup uses the component's actual type, so asking for a base type can still reach a
    // field that a derived type adds.
    f = c->Type().FindField(fieldName);
    if (!f) {
        why = Str(c->Type().name, " has no field \"", fieldName, "\"");
        c = nullptr;
        return false;
    }
    return true;
}

}  // namespace engine
