/*
 * Turns a dish, an object with its whole subtree, into lines of text and builds it again from such
 * lines. Writing goes in two walks: Collect gives each object and component a place in the tree,
 * then WriteObject prints the tree parent first and uses those places for references. Reading
 * splits a line into tokens, takes them through a Cursor, and makes objects and components as
 * their lines come. Field values wait in FieldLine entries until the whole text has been walked,
 * since a reference may point to an object further down. WriteValue and ReadValue, like WriteArg
 * and ReadArg, must agree token for token, so a change to one needs the same change in the other.
 */
#include "game/frame/dish_record.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

using engine::Component;
using engine::FieldKind;
using engine::FieldType;
using engine::GameObject;
using engine::Object;
using engine::Str;
using engine::Transform;
using engine::Value;

// One line per object, pose and field:
//   object DEPTH "NAME" "TAG" ACTIVE
//   rect MINX MINY MAXX MAXY PIVX PIVY X Y W H Z   (or: at X Y Z)
//   turn X Y Z
//   scale X Y Z
//   component "TYPE" ENABLED
//   field "NAME" VALUE...
// A reference is "@" for the dish itself, "@2.0" for the first child of its third child, "-"
// for nothing (or something outside the dish).
namespace {

// The reader works line by line, so a raw newline inside a name would cut its line in two; it is
// written as a backslash and an n. A backslash that was in the text already is doubled, so a name
// holding those two characters does not come back as a newline.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Enough digits that a float reads back as the same float.
std::string Num(float v) {
    // 0.1f prints as 0.100000001. The longest finite floats, such as -1.17549435e-38, take 15
    // characters, well within the buffer.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

// Where each object and component of a dish is, as a reference's text.
using Places = std::map<const Object*, std::string>;

// Depth first, with the parent's place as the prefix. A component gets the same place as its
// object.
void Collect(const GameObject* go, const std::string& at, Places& places) {
    places[go] = at;
    for (const auto& c : go->components())
        if (!c->IsDestroying()) places[c.get()] = at;
    // Counts just the children that get written, because the reader numbers the children it made.
    // With children A (being destroyed), B and C, B is "@0", C is "@1" and C's first child is
    // "@1.0". WriteObject has to skip the same children, or references would land on the wrong
    // object.
    int i = 0;
    for (const auto& child : go->children())
        if (!child->IsDestroying()) Collect(child.get(), at == "@" ? Str("@", i++) : Str(at, ".", i++), places);
}

// The pointer serves as a key and is not followed here. Null is not in the map, so it gives "-"
// like an object outside the dish.
std::string RefText(const Object* o, const Places& places) {
    auto it = places.find(o);
    return it == places.end() ? "-" : it->second;
}

// The kind goes first, as its enum number, so that ReadArg knows which token follows; None has
// nothing after it. Renumbering Value::Kind would change the meaning of text already written.
void WriteArg(const Value& v, const Places& places, std::string& out) {
    out += Str(" ", int(v.kind()));
    switch (v.kind()) {
        case Value::Kind::None:
            return;
        case Value::Kind::Bool:
            out += v.AsBool() ? " 1" : " 0";
            return;
        case Value::Kind::Int:
            out += Str(" ", v.AsInt());
            return;
        case Value::Kind::Float:
            out += " " + Num(v.AsFloat());
            return;
        case Value::Kind::String:
            out += " " + Quote(v.AsString());
            return;
        case Value::Kind::Object:
            out += " " + RefText(v.AsObject(), places);
            return;
    }
}

// `p` is the untyped address of the field or list element, and `t.kind` alone decides how it is
// cast. Each value starts with a space, so values can be appended one after another.
void WriteValue(const FieldType& t, void* p, const Places& places, std::string& out) {
    switch (t.kind) {
        case FieldKind::Bool:
            out += *static_cast<bool*>(p) ? " 1" : " 0";
            return;
        case FieldKind::Int:
        // An enum field is accessed through an int pointer, so its underlying type has to be int,
        // which is what an enum class has unless it names another.
        case FieldKind::Enum:
            out += Str(" ", *static_cast<int*>(p));
            return;
        case FieldKind::Float:
            out += " " + Num(*static_cast<float*>(p));
            return;
        case FieldKind::String:
            out += " " + Quote(*static_cast<std::string*>(p));
            return;
        case FieldKind::Vec2: {
            const auto& v = *static_cast<engine::Vec2*>(p);
            out += Str(" ", Num(v.x), " ", Num(v.y));
            return;
        }
        case FieldKind::Vec3: {
            const auto& v = *static_cast<engine::Vec3*>(p);
            out += Str(" ", Num(v.x), " ", Num(v.y), " ", Num(v.z));
            return;
        }
        case FieldKind::Color: {
            const auto& c = *static_cast<engine::Color*>(p);
            out += Str(" ", Num(c.r), " ", Num(c.g), " ", Num(c.b), " ", Num(c.a));
            return;
        }
        // The text says where the target is, not which component it is; the reader finds the
        // component again from the field's own type.
        case FieldKind::Ref:
            out += " " + RefText(t.asRef(p)->Raw(), places);
            return;
        // An asset is written by its path, and the reader makes a new handle from that path.
        case FieldKind::Sprite:
        case FieldKind::Clip:
        case FieldKind::Template:
            out += " " + Quote(static_cast<engine::AssetHandle*>(p)->path());
            return;
        case FieldKind::Event: {
            // A count, then for each persistent call its target, type name, method name, the
            // hasArg flag and the argument. The argument is written even when hasArg is 0, so the
            // reader can take one without looking at the flag.
            const auto& calls = t.asEvent(p)->persistentCalls();
            out += Str(" ", calls.size());
            for (const engine::PersistentCall& call : calls) {
                out += Str(" ", RefText(call.target.Raw(), places), " ", Quote(call.type ? call.type->name : ""), " ",
                           Quote(call.method ? call.method->name : ""), call.hasArg ? " 1" : " 0");
                WriteArg(call.arg, places, out);
            }
            return;
        }
        case FieldKind::List: {
            // The length comes first, then the elements through the same function, so lists of
            // lists work too. A list of the two Vec3 keys (0, 0, 0) and (1, 1, 0) gives "2 0 0 0 1
            // 1 0".
            const size_t n = t.list.size(p);
            out += Str(" ", n);
            for (size_t i = 0; i < n; ++i) WriteValue(*t.element, t.list.at(p, i), places, out);
            return;
        }
    }
}

// Parent first, then its pose, components and children. The reader finds an object's parent from
// the depth and the order of lines alone, so a subtree must stay in one piece.
void WriteObject(const GameObject* go, int depth, const Places& places, std::string& out) {
    out += Str("object ", depth, " ", Quote(go->name()), " ", Quote(go->tag()), go->activeSelf() ? " 1\n" : " 0\n");
    const Transform* t = go->transform();
    // A rect's x and y are stored as its anchored position, which has no z; the local z goes last
    // on the line.
    if (t->isRect()) {
        out += Str("rect ", Num(t->anchorMin().x), " ", Num(t->anchorMin().y), " ", Num(t->anchorMax().x), " ",
                   Num(t->anchorMax().y), " ", Num(t->pivot().x), " ", Num(t->pivot().y), " ",
                   Num(t->anchoredPosition().x), " ", Num(t->anchoredPosition().y), " ", Num(t->sizeDelta().x), " ",
                   Num(t->sizeDelta().y), " ", Num(t->localPosition().z), "\n");
    } else {
        const engine::Vec3 at = t->localPosition();
        out += Str("at ", Num(at.x), " ", Num(at.y), " ", Num(at.z), "\n");
    }
    const engine::Vec3 turn = t->localEulerAngles(), scale = t->localScale();
    out += Str("turn ", Num(turn.x), " ", Num(turn.y), " ", Num(turn.z), "\n");
    out += Str("scale ", Num(scale.x), " ", Num(scale.y), " ", Num(scale.z), "\n");
    for (const auto& c : go->components()) {
        // The transform is among the components, but its pose is already written above and a new
        // object comes with one of its own.
        if (c.get() == t || c->IsDestroying()) continue;
        out += Str("component ", Quote(c->Type().name), c->enabled() ? " 1\n" : " 0\n");
        c->Type().ForEachField([&](const engine::FieldInfo& f) {
            out += "field " + Quote(f.name);
            WriteValue(*f.type, f.address(c.get()), places, out);
            out += "\n";
        });
    }
    for (const auto& child : go->children())
        if (!child->IsDestroying()) WriteObject(child.get(), depth + 1, places, out);
}

// --- reading ---

struct Token {
    std::string text;
    // Tells the text "12" from the number 12: Text takes quoted tokens alone, while Float and Int
    // refuse them.
    bool quoted = false;
};

// Fails on an unclosed quote and nothing else; whether the tokens make sense is left to the
// Cursor.
bool Split(const std::string& line, std::vector<Token>& tokens, std::string& why) {
    tokens.clear();
    for (size_t i = 0; i < line.size();) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            for (++i;; ++i) {
                if (i >= line.size()) {
                    why = "a quoted text is not closed";
                    return false;
                }
                if (line[i] == '"') break;
                // Undoes Quote: an escaped n becomes a newline, another escaped character stands
                // for itself. An escaped quote is taken here and so does not reach the test above
                // that ends the text.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    ++i;
                    t.text += line[i] == 'n' ? '\n' : line[i];
                } else {
                    t.text += line[i];
                }
            }
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ') t.text += line[i++];
        }
        // An empty quoted text still becomes a token, so an empty name or tag keeps its place and
        // the tokens after it do not shift.
        tokens.push_back(std::move(t));
    }
    return true;
}

// The tokens of one line, taken in order; the first that does not fit says why.
class Cursor {
public:
    // Keeps a reference to the tokens, so the vector must outlive the cursor and stay unchanged
    // meanwhile. `from` skips the tokens the caller has already used.
    Cursor(const std::vector<Token>& tokens, size_t from) : tokens_(tokens), at_(from) {}

    bool done() const { return at_ >= tokens_.size(); }
    bool Text(std::string& out, std::string& why) {
        if (!Have("a quoted text", why)) return false;
        if (!tokens_[at_].quoted) {
            why = Str("expects a quoted text, got ", tokens_[at_].text);
            return false;
        }
        out = tokens_[at_++].text;
        return true;
    }
    // Takes the token as it is, quoted or not; Resolve judges whether it is a reference.
    bool Word(std::string& out, std::string& why) {
        if (!Have("a reference", why)) return false;
        out = tokens_[at_++].text;
        return true;
    }
    bool Float(float& out, std::string& why) {
        if (!Have("a number", why)) return false;
        const std::string& s = tokens_[at_].text;
        char* end = nullptr;
        out = std::strtof(s.c_str(), &end);
        // The whole token has to be a number: "1.5x" stops at the x and is refused. `out` has been
        // overwritten by then, so callers must not use it after a failure.
        if (tokens_[at_].quoted || s.empty() || *end) {
            why = Str("expects a number, got \"", s, "\"");
            return false;
        }
        ++at_;
        return true;
    }
    bool Int(int& out, std::string& why) {
        if (!Have("a whole number", why)) return false;
        const std::string& s = tokens_[at_].text;
        char* end = nullptr;
        const long v = std::strtol(s.c_str(), &end, 10);
        // "3.0" is refused, as strtol stops at the point. The range is tested while the value is
        // still a long, before it is narrowed to int.
        if (tokens_[at_].quoted || s.empty() || *end || v < INT_MIN || v > INT_MAX) {
            why = Str("expects a whole number, got \"", s, "\"");
            return false;
        }
        out = int(v);
        ++at_;
        return true;
    }
    bool Floats(float* out, int n, std::string& why) {
        for (int i = 0; i < n; ++i)
            if (!Float(out[i], why)) return false;
        return true;
    }

private:
    // Has to come before each look at tokens_[at_], which would otherwise run past the end on a
    // line that is too short.
    bool Have(const char* what, std::string& why) {
        if (!done()) return true;
        why = Str("ends where it needs ", what);
        return false;
    }
    const std::vector<Token>& tokens_;
    size_t at_;
};

// The object or component a reference names inside `root`; null for "-".
bool Resolve(const std::string& ref, GameObject* root, GameObject*& go, std::string& why) {
    go = nullptr;
    if (ref == "-") return true;
    if (ref.empty() || ref[0] != '@') {
        why = Str("expects a reference (@, @0.1 or -), got \"", ref, "\"");
        return false;
    }
    go = root;
    // For "@2.0": strtol reads 2 and stops at the point, `go` becomes the third child, the point
    // is skipped, then 0 picks that child's first child. For "@" alone the loop does not run and
    // `go` stays the root.
    for (size_t i = 1; i < ref.size();) {
        char* end = nullptr;
        const long index = std::strtol(ref.c_str() + i, &end, 10);
        const size_t used = size_t(end - (ref.c_str() + i));
        // Tested before the index is used. `used` is 0 where no digits stand, which would also
        // keep the loop from moving on.
        if (used == 0 || index < 0 || index >= long(go->children().size())) {
            why = Str("the reference \"", ref, "\" names no object of the dish");
            return false;
        }
        go = go->children()[size_t(index)].get();
        i += used;
        if (i < ref.size() && ref[i] == '.') ++i;
    }
    return true;
}

bool ReadArg(Cursor& in, GameObject* root, Value& out, std::string& why) {
    int kind = 0;
    if (!in.Int(kind, why)) return false;
    // The number comes from the text and may match no kind; the switch then falls through to the
    // error at the end.
    switch (Value::Kind(kind)) {
        case Value::Kind::None:
            out = {};
            return true;
        case Value::Kind::Bool:
        case Value::Kind::Int: {
            int v = 0;
            if (!in.Int(v, why)) return false;
            out = Value::Kind(kind) == Value::Kind::Bool ? Value(v != 0) : Value(v);
            return true;
        }
        case Value::Kind::Float: {
            float v = 0;
            if (!in.Float(v, why)) return false;
            out = Value(v);
            return true;
        }
        case Value::Kind::String: {
            std::string s;
            if (!in.Text(s, why)) return false;
            out = Value(s);
            return true;
        }
        case Value::Kind::Object: {
            std::string ref;
            GameObject* go = nullptr;
            if (!in.Word(ref, why) || !Resolve(ref, root, go, why)) return false;
            out = Value(static_cast<Object*>(go));
            return true;
        }
    }
    why = Str("no kind of argument ", kind);
    return false;
}

// The component of `type` on `go` a call or a reference names, or the object itself.
Object* Target(GameObject* go, const engine::TypeDescriptor* type) {
    if (!go || !type || type == &GameObject::StaticType()) return go;
    return go->GetComponent(*type);
}

// Reads what WriteValue wrote for the same field type. A failure can leave the value half filled;
// Read then throws away the whole build, so no caller sees it.
bool ReadValue(const FieldType& t, void* p, Cursor& in, GameObject* root, std::string& why) {
    switch (t.kind) {
        case FieldKind::Bool: {
            int v = 0;
            if (!in.Int(v, why)) return false;
            *static_cast<bool*>(p) = v != 0;
            return true;
        }
        case FieldKind::Int:
        case FieldKind::Enum:
            return in.Int(*static_cast<int*>(p), why);
        case FieldKind::Float:
            return in.Float(*static_cast<float*>(p), why);
        case FieldKind::String:
            return in.Text(*static_cast<std::string*>(p), why);
        case FieldKind::Vec2:
            // Fills the members through a pointer to the first one, which relies on the floats
            // lying next to each other in the order they are written. Vec3 and Color below do the
            // same.
            return in.Floats(&static_cast<engine::Vec2*>(p)->x, 2, why);
        case FieldKind::Vec3:
            return in.Floats(&static_cast<engine::Vec3*>(p)->x, 3, why);
        case FieldKind::Color:
            return in.Floats(&static_cast<engine::Color*>(p)->r, 4, why);
        case FieldKind::Ref: {
            std::string ref;
            GameObject* go = nullptr;
            if (!in.Word(ref, why) || !Resolve(ref, root, go, why)) return false;
            // `resolve` turns the object into what the field's type refers to; "-" clears the
            // reference.
            t.asRef(p)->Set(go ? t.ref->resolve(go) : nullptr);
            return true;
        }
        case FieldKind::Sprite:
        case FieldKind::Clip:
        case FieldKind::Template: {
            std::string path;
            if (!in.Text(path, why)) return false;
            *static_cast<engine::AssetHandle*>(p) = engine::AssetHandle(path);
            return true;
        }
        case FieldKind::Event: {
            int n = 0;
            if (!in.Int(n, why)) return false;
            auto& calls = t.asEvent(p)->persistentCalls();
            // Replaces the calls the new component may have come with rather than adding to them.
            // A negative count is taken as 0.
            calls.assign(size_t(std::max(n, 0)), engine::PersistentCall{});
            for (engine::PersistentCall& call : calls) {
                std::string ref, type, method;
                GameObject* go = nullptr;
                int hasArg = 0;
                if (!in.Word(ref, why) || !Resolve(ref, root, go, why) || !in.Text(type, why) ||
                    !in.Text(method, why) || !in.Int(hasArg, why) || !ReadArg(in, root, call.arg, why))
                    return false;
                call.type = engine::TypeDescriptor::Find(type);
                call.method = call.type ? call.type->FindMethod(method) : nullptr;
                // A call with an empty type name passes without a method, as WriteValue produces
                // for a call that has no type. A named type must be known and have the method, or
                // the whole text is refused.
                if (!type.empty() && !call.method) {
                    why = Str("a call of ", type, ".", method, ", which is no operation of a type");
                    return false;
                }
                call.target.Set(Target(go, call.type));
                call.hasArg = hasArg != 0;
            }
            return true;
        }
        case FieldKind::List: {
            int n = 0;
            if (!in.Int(n, why)) return false;
            // Resized first, because the elements are read straight into their final addresses.
            t.list.resize(p, size_t(std::max(n, 0)));
            for (int i = 0; i < n; ++i)
                if (!ReadValue(*t.element, t.list.at(p, size_t(i)), in, root, why)) return false;
            return true;
        }
    }
    return false;
}

// A field line, read once every object of its dish exists.
struct FieldLine {
    // The line number is kept for the error message, as the value is read long after its line has
    // passed. `root` is the dish the line belongs to, since "@" means a different object in each
    // dish of one text. `tokens` is a copy because Read reuses its vector for the next line.
    int line;
    Component* component;
    const engine::FieldInfo* field;
    GameObject* root;
    std::vector<Token> tokens;
};

}  // namespace

// Appends to `out`, so several calls in a row make one text with several dishes, which Read tells
// apart by their depth of 0. A null dish adds nothing.
void DishRecord::Write(const GameObject* dish, std::string& out) {
    if (!dish) return;
    Places places;
    // The whole tree gets its places before anything is printed, as a field may refer to an object
    // that is written later.
    Collect(dish, "@", places);
    WriteObject(dish, 0, places, out);
}

bool DishRecord::Read(const std::string& text, Transform* parent, std::vector<GameObject*>& dishes,
                      std::string& why) {
    // All or nothing: the list is emptied first and filled at the very end, so after a failure it
    // is empty, `parent` has gained nothing, and `why` names the line.
    dishes.clear();
    auto staging = engine::World::NewStagingScene("", -1);
    std::vector<GameObject*> roots, chain;  // chain: the object at each depth of the one read last
    std::vector<FieldLine> fields;
    Component* component = nullptr;
    std::vector<Token> tokens;
    int number = 0;
    // Reads `number` by reference, so the second pass can set it back to the line of the field at
    // fault.
    auto fail = [&](const std::string& what) {
        why = Str("line ", number, ": ", what);
        engine::World::DiscardStaging(std::move(staging));
        return false;
    };
    {
        // The block spans both passes and ends before the roots are adopted.
        engine::World::BuildInto into(staging.get());
        size_t from = 0;
        while (from < text.size()) {
            size_t end = text.find('\n', from);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(from, end - from);
            from = end + 1;
            // Blank lines are skipped further down but counted here, so the number in a message
            // matches the text.
            ++number;
            std::string wrong;
            if (!Split(line, tokens, wrong)) return fail(wrong);
            if (tokens.empty()) continue;
            const std::string& word = tokens[0].text;
            Cursor in(tokens, 1);
            // The object read last; pose, component and field lines carry no depth and belong to
            // it.
            GameObject* go = chain.empty() ? nullptr : chain.back();
            if (word == "object") {
                int depth = 0, active = 0;
                std::string name, tag;
                if (!in.Int(depth, wrong) || !in.Text(name, wrong) || !in.Text(tag, wrong) || !in.Int(active, wrong))
                    return fail(wrong);
                // An object may go at most one level below the one before it. With chain holding
                // depths 0 and 1, its size is 2, so depth 2 is allowed and depth 3 is refused.
                if (depth < 0 || size_t(depth) > chain.size() || (depth > 0 && roots.empty()))
                    return fail(Str("an object at depth ", depth, " under nothing"));
                // Cuts the chain back to the ancestors of the new object, leaving its parent last.
                // After objects at depths 0, 1 and 2, another at depth 1 shrinks the chain to the
                // root alone.
                chain.resize(size_t(depth));
                GameObject* made = GameObject::Create(name, depth == 0 ? nullptr : chain.back()->transform());
                made->SetTag(tag);
                made->SetActive(active != 0);
                if (depth == 0) roots.push_back(made);
                chain.push_back(made);
                // Without this, a field line straight after an object line would go to a component
                // of the object before it.
                component = nullptr;
            } else if (!go) {
                return fail(Str("\"", word, "\" before any object"));
            } else if (word == "rect") {
                float v[11];
                if (!in.Floats(v, 11, wrong)) return fail(wrong);
                Transform* t = go->transform();
                t->MakeRect();
                t->SetAnchors({v[0], v[1]}, {v[2], v[3]});
                t->SetPivot({v[4], v[5]});
                t->SetSizeDelta({v[8], v[9]});
                // This call is here for z; x and y come from the anchored position set next, so
                // the order of the two matters.
                t->SetLocalPosition({0, 0, v[10]});
                t->SetAnchoredPosition({v[6], v[7]});
            } else if (word == "at" || word == "turn" || word == "scale") {
                float v[3];
                if (!in.Floats(v, 3, wrong)) return fail(wrong);
                Transform* t = go->transform();
                if (word == "at") t->SetLocalPosition({v[0], v[1], v[2]});
                if (word == "turn") t->SetLocalEulerAngles({v[0], v[1], v[2]});
                if (word == "scale") t->SetLocalScale({v[0], v[1], v[2]});
            } else if (word == "component") {
                std::string name;
                int enabled = 0;
                if (!in.Text(name, wrong) || !in.Int(enabled, wrong)) return fail(wrong);
                const engine::TypeDescriptor* type = engine::TypeDescriptor::Find(name);
                // A type can be known and still have no way to be made, so both are tested.
                if (!type || !type->create) return fail(Str("no component type \"", name, "\" to make"));
                component = go->AddComponent(type->create());
                component->SetEnabled(enabled != 0);
            } else if (word == "field") {
                std::string name;
                if (!component) return fail("a field before any component");
                if (!in.Text(name, wrong)) return fail(wrong);
                const engine::FieldInfo* field = component->Type().FindField(name);
                if (!field) return fail(Str(component->Type().name, " has no field \"", name, "\""));
                // The field's name is checked now, its value later. The line skips the test for
                // surplus tokens below and gets its own in the second pass.
                fields.push_back({number, component, field, roots.back(), tokens});
                continue;  // its value is read once every object is there
            } else {
                return fail(Str("\"", word, "\" is not a line of a dish"));
            }
            // Surplus tokens are an error, so a line written in another layout is refused instead
            // of being read in part.
            if (!in.done()) return fail(Str("more than a \"", word, "\" line holds"));
        }
        for (const FieldLine& f : fields) {
            number = f.line;
            // Starts at 2, past the word "field" and the field's name.
            Cursor in(f.tokens, 2);
            std::string wrong;
            if (!ReadValue(*f.field->type, f.field->address(f.component), in, f.root, wrong)) return fail(wrong);
            if (!in.done()) return fail(Str("more than ", f.component->Type().name, ".", f.field->name, " holds"));
        }
    }
    // Reached once every line and value has been read. The roots move out of the staging scene to
    // `parent` in the order of the text, and `dishes` gets what Adopt returns for each.
    for (GameObject* root : roots) dishes.push_back(engine::World::Adopt(staging, root, parent));
    return true;
}

}  // namespace game
