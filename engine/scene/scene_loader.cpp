/*
 * Turns scene and template JSON into live objects in two passes. Builder walks the document first,
 * creating objects, adding components and writing plain field values, and queues refs and event
 * calls as Pending entries. Resolve looks those paths up once the tree stands, and CheckRequired
 * then inspects the components that were added. Errors are logged and counted while the walk goes
 * on, so one run can report several, and the count decides the result. Parsed files and the
 * template folder sit in one shared LoaderState, while a Builder holds the state of a single
 * build.
 */
#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/asset_paths.h"
#include "engine/platform/json_text.h"
#include "engine/scene/json_file.h"

namespace engine {

namespace {

using json = nlohmann::json;

// The outcome of one read, good or bad. Failures are cached as well, so a broken template placed
// ten times is read once and gives the same error line at each use. `doc` is used only when `ok`
// is true.
struct ParsedFile {
    bool ok = false;
    json doc;
    std::string error;  // the whole log line
};

// Lives until the program ends. The cache is keyed by file path and has no check for changes on
// disk: an edited file is seen only after ClearCache.
struct LoaderState {
    std::string templateFolder;
    std::map<std::string, std::shared_ptr<const ParsedFile>> cache;
};

// A static inside the function is made at the first call, so the state is ready even when another
// static's constructor asks for it.
LoaderState& L() {
    static LoaderState s;
    return s;
}

// With the folder "assets/resources", "Prefabs/Frame" becomes
// "assets/resources/Prefabs/Frame.json". With no folder set the result would start at "/", which
// is why TemplateFileExists tests the folder first.
std::string TemplateFile(const std::string& templatePath) {
    return L().templateFolder + "/" + templatePath + ".json";
}

// The label matters only at the first read of a path: it is baked into the cached error line. The
// shared pointer keeps the document alive for a build that is walking it, even if the cache is
// cleared meanwhile.
std::shared_ptr<const ParsedFile> ReadFile(const std::string& path, const std::string& label) {
    auto& cache = L().cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto parsed = std::make_shared<ParsedFile>();
    parsed->ok = JsonFile::Read(path, label, parsed->doc, parsed->error);
    cache[path] = parsed;
    return parsed;
}

// A number a float cannot hold (3.5e38), alone or in a short list.
bool BeyondFloat(const json& j) {
    // Scratch for AsFloat, whose yes or no is all that counts here. The limit of four elements
    // below covers the longest value this loader reads as floats, a colour with alpha.
    float f;
    if (j.is_number_float()) return !JsonText::AsFloat(j, f);
    return j.is_array() && j.size() <= 4 && std::any_of(j.begin(), j.end(), [&](const json& x) {
               return x.is_number_float() && !JsonText::AsFloat(x, f);
           });
}

// Without the suffix a refused 3.5e38 would be reported as a number where a number was expected,
// which tells the reader nothing.
std::string Got(const json& j) {
    return JsonText::Brief(j) + (BeyondFloat(j) ? ", beyond the range of a float" : "");
}

// Whether the template's file is there; `why` tells a name the system cannot look up.
bool TemplateFileExists(const std::string& templatePath, std::string& why) {
    why.clear();
    return !L().templateFolder.empty() && AssetPaths::IsFile(TemplateFile(templatePath), why);
}

std::string NoTemplate(const std::string& templatePath, const std::string& why) {
    return Str("template ", JsonText::Brief(json(templatePath)), ": no such file",
               why.empty() ? "" : " (" + why + ")");
}

// Builds the path shown in errors: "" and "Canvas" give "Canvas", then "Canvas" and "Title" give
// "Canvas/Title". The empty case keeps a root from starting with a slash.
std::string Join(const std::string& where, const std::string& name) {
    return where.empty() ? name : where + "/" + name;
}

// Beyond a float's range would be infinity, which no field of a scene means.
bool ReadFloat(const json& j, float& out) {
    return JsonText::AsFloat(j, out);
}

// `out.x` may already be written when the second number fails. Callers report an error in that
// case, so the build counts as failed whatever the value holds.
bool ReadVec2(const json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2) return false;
    return ReadFloat(j[0], out.x) && ReadFloat(j[1], out.y);
}

// [x, y, z], or [x, y] with z taken from `z`.
bool ReadVec3(const json& j, Vec3& out, float z = 0) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) return false;
    // Set before the numbers are read, so that a list of two keeps it: [2, 3] with a `z` of 1
    // gives (2, 3, 1). A third element overwrites it.
    out.z = z;
    return ReadFloat(j[0], out.x) && ReadFloat(j[1], out.y) && (j.size() == 2 || ReadFloat(j[2], out.z));
}

// Takes a hex string or three or four numbers from 0 to 1. The numbers are gathered in `parts`
// first, so a bad list leaves `out` untouched, and alpha stays 1 when left out: [1, 0.5, 0]
// becomes (1, 0.5, 0, 1).
bool ReadColor(const json& j, Color& out) {
    if (j.is_string()) return Color::FromHex(j.get<std::string>(), out);
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i)
        if (!ReadFloat(j[i], parts[i]) || parts[i] < 0 || parts[i] > 1) return false;
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// A lone "@" passes too. FindPath gives it a meaning inside a template, the root itself, and finds
// nothing for it in a scene file.
bool IsRefText(const json& j) {
    return j.is_string() && !j.get<std::string>().empty() && j.get<std::string>()[0] == '@';
}

// Where refs of a file are taken from: the scene's roots, or a template's root.
struct Context {
    std::string file;
    // Null while a scene file is built, which sends FindPath to the scene's roots. In a template
    // it is set once the root object has been created, and passed down to everything below it.
    GameObject* base = nullptr;
};

// A component field, or an element of a list inside one, that is being filled.
struct Slot {
    Component* c = nullptr;
    const FieldInfo* f = nullptr;
    // One position for each level of list, outermost first: {2, 0} is the first element of the
    // third inner list, and empty means the field itself. Positions are kept rather than a
    // pointer, because an address inside a list can go stale when the list is resized before
    // Resolve runs.
    std::vector<size_t> index;
    std::string label;  // "Image.targets[2]"
};

// A ref or an event call waits for the whole tree before it is resolved.
struct Pending {
    // Held by value: the Context it is taken from is a local of the recursive build and is gone by
    // the time Resolve reads this.
    Context ctx;
    std::string where;
    Slot slot;
    std::string ref;
    bool isEvent = false;
    // The position in the event's list of calls, which is not part of `slot.index`: that one leads
    // to the event, this one to the call inside it.
    size_t call = 0;
    std::string method;
    // Needed beside `arg` because "arg": null is a value of its own, a null object, and must not
    // be taken for an argument left out.
    bool hasArg = false;
    json arg;
};

Pending MakePending(const Context& ctx, const std::string& where, const Slot& slot, const std::string& ref) {
    Pending p;
    p.ctx = ctx;
    p.where = where;
    p.slot = slot;
    p.ref = ref;
    return p;
}

// Made for one build and then dropped: `errors_` is never set back, so a second build on the same
// Builder would inherit the failures of the first. Functions that return an object give null when
// they made none, and have reported the reason by then.
class Builder {
public:
    explicit Builder(Scene* scene) : scene_(scene) {}

    bool ok() const { return errors_ == 0; }

    // Logs one line and counts it, which turns ok() false for good; it does not stop the build.
    // Empty parts are left out, so a full line reads like "Menu.json: Canvas/Title: Image.color:
    // expects ...", while a fault of the file as a whole has only the file name in front.
    void Error(const std::string& file, const std::string& where, const std::string& label,
               const std::string& what) {
        ++errors_;
        std::string line = file + ": ";
        if (!where.empty()) line += where + ": ";
        if (!label.empty()) line += label + ": ";
        Log::Error(line + what);
    }

    void BuildSceneFile(const std::string& path, const std::string& label) {
        auto parsed = ReadFile(path, label);
        if (!parsed->ok) {
            // The cached error is already a whole line with its label, so it goes straight to the
            // log. Error would put the file name in front a second time, and bypassing it means
            // counting by hand.
            ++errors_;
            Log::Error(parsed->error);
            return;
        }
        const json& doc = parsed->doc;
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
            Error(label, "", "", "expects { \"objects\": [ ... ] }");
            return;
        }
        // An unknown key makes the build fail, but the objects are still built so that their own
        // errors come out in the same run.
        for (const auto& [key, v] : doc.items())
            if (key != "objects") Error(label, "", "", Str("unknown key \"", key, "\""));
        Context ctx{label, nullptr};
        const json& objects = doc["objects"];
        // The index serves only error messages about an entry whose name cannot be read, as in
        // "[3]".
        for (size_t i = 0; i < objects.size(); ++i) BuildNode(objects[i], nullptr, ctx, "", i, false);
        // Must wait until the last root is built, since a ref in the first object may name the
        // last one. CheckRequired comes after it, because a required ref is unset until it is
        // resolved.
        Resolve();
        CheckRequired(label);
    }

    // The empty `fromFile` tells PlaceTemplate that code asked for the template and no file did,
    // so a missing one is reported under its own name.
    GameObject* BuildTemplateRoot(const std::string& templatePath) {
        GameObject* root = PlaceTemplate(templatePath, nullptr, "", "");
        Resolve();
        CheckRequired(templatePath + ".json");
        return root;
    }

private:
    // `templateRoot` is true only for the object under a template file's "root", and makes that
    // object the base of the template's refs. Callers that build children ignore the returned
    // object, so a bad child does not stop its siblings.
    GameObject* BuildNode(const json& j, Transform* parent, const Context& ctx,
                          const std::string& parentWhere, size_t index, bool templateRoot) {
        if (!j.is_object()) {
            Error(ctx.file, Join(parentWhere, Str("[", index, "]")), "",
                  Str("expects an object, got ", Got(j)));
            return nullptr;
        }
        // "template" decides the case whatever else is there. An entry with both "template" and
        // "components" is a placement, and BuildPlacement reports "components" as an unknown key.
        if (j.contains("template")) return BuildPlacement(j, parent, ctx, parentWhere, index, templateRoot);
        return BuildObject(j, parent, ctx, parentWhere, index, templateRoot);
    }

    GameObject* BuildObject(const json& j, Transform* parent, const Context& ctx,
                            const std::string& parentWhere, size_t index, bool templateRoot) {
        static const std::set<std::string> keys{"name",      "tag",        "active",  "rect",
                                                "transform", "components", "children"};
        // Without a name nothing is created and the entry's children are not looked at, as paths
        // in refs and in errors are both made of names.
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
            Error(ctx.file, Join(parentWhere, Str("[", index, "]")), "", "an object needs a \"name\"");
            return nullptr;
        }
        const std::string name = j["name"].get<std::string>();
        const std::string where = Join(parentWhere, name);
        GameObject* go = GameObject::Create(name, parent);
        // Components and children get this copy. For a template's root its base is the object just
        // made; for an object further down it is the base handed in, so refs in the whole template
        // start at the same root.
        Context local = ctx;
        if (templateRoot) local.base = go;

        for (const auto& [key, v] : j.items())
            if (!keys.count(key)) Error(ctx.file, where, "", Str("unknown key \"", key, "\""));
        ApplyCommon(go, j, ctx, where);

        if (j.contains("components")) {
            const json& comps = j["components"];
            if (!comps.is_array()) {
                Error(ctx.file, where, "components", Str("expects a list, got ", Got(comps)));
            } else {
                for (const json& entry : comps) AddComponent(go, entry, local, where);
            }
        }
        BuildChildren(j, go, local, where);
        return go;
    }

    // The children hang under `go`, so it has to exist first. They are built in list order, each
    // with its whole subtree before the next one.
    void BuildChildren(const json& j, GameObject* go, const Context& ctx, const std::string& where) {
        if (!j.contains("children")) return;
        const json& kids = j["children"];
        if (!kids.is_array()) {
            Error(ctx.file, where, "children", Str("expects a list, got ", Got(kids)));
            return;
        }
        for (size_t i = 0; i < kids.size(); ++i) BuildNode(kids[i], go->transform(), ctx, where, i, false);
    }

    // tag, active, rect or transform: shared by objects and placements.
    void ApplyCommon(GameObject* go, const json& j, const Context& ctx, const std::string& where) {
        // A key that is absent changes nothing. That lets a placement keep the tag, active flag
        // and pose its template has set, and replace only what it names.
        if (j.contains("tag")) {
            if (j["tag"].is_string()) {
                go->SetTag(j["tag"].get<std::string>());
            } else {
                Error(ctx.file, where, "tag", Str("expects a string, got ", Got(j["tag"])));
            }
        }
        if (j.contains("active")) {
            if (j["active"].is_boolean()) {
                go->SetActive(j["active"].get<bool>());
            } else {
                Error(ctx.file, where, "active", Str("expects true or false, got ", Got(j["active"])));
            }
        }
        // Errors about the place are reported by ApplyPlace itself. With both "rect" and
        // "transform" given, neither is applied, since one would overwrite part of the other.
        ApplyPlace(go->transform(), j, ctx, where);
    }

    // "rect" or "transform", of an object, a placement or an override.
    void ApplyPlace(Transform* t, const json& j, const Context& ctx, const std::string& where) {
        if (j.contains("rect") && j.contains("transform")) {
            Error(ctx.file, where, "", "has both \"rect\" and \"transform\"; give one");
        } else if (j.contains("rect")) {
            ApplyRect(t, j["rect"], ctx, where);
        } else if (j.contains("transform")) {
            ApplyTransform(t, j["transform"], ctx, where);
        }
    }

    void ApplyRect(Transform* t, const json& j, const Context& ctx, const std::string& where) {
        if (!j.is_object()) {
            Error(ctx.file, where, "rect", Str("expects an object, got ", Got(j)));
            return;
        }
        // A plain transform becomes a rect once, with its anchored position put at zero instead of
        // wherever the conversion leaves it. One that is a rect already, as in most overrides of a
        // rect, keeps the values this entry does not name.
        if (!t->isRect()) {
            t->MakeRect();
            t->SetAnchoredPosition({0, 0});
        }
        // nlohmann::json keeps the keys of an object sorted, so they apply in one order however
        // the file lists them: anchorMax, anchorMin, anchoredPosition, pivot, rotation, scale,
        // sizeDelta, z. Both anchors are therefore in place before the anchored position, and z
        // comes last.
        for (const auto& [key, v] : j.items()) {
            const std::string label = "rect." + key;
            Vec2 v2;
            if (key == "anchorMin" || key == "anchorMax" || key == "pivot" || key == "anchoredPosition" ||
                key == "sizeDelta") {
                if (!ReadVec2(v, v2)) {
                    Error(ctx.file, where, label, Str("expects [x, y], got ", Got(v)));
                    continue;
                }
                if (key == "anchorMin") t->SetAnchorMin(v2);
                if (key == "anchorMax") t->SetAnchorMax(v2);
                if (key == "pivot") t->SetPivot(v2);
                if (key == "anchoredPosition") t->SetAnchoredPosition(v2);
                if (key == "sizeDelta") t->SetSizeDelta(v2);
            } else if (key == "z") {
                float z;
                if (!ReadFloat(v, z)) {
                    Error(ctx.file, where, label, Str("expects a number, got ", Got(v)));
                    continue;
                }
                // Setting the local position would move the anchored position by rounding; keep it.
                Vec2 anchored = t->anchoredPosition();
                Vec3 p = t->localPosition();
                t->SetLocalPosition({p.x, p.y, z});
                t->SetAnchoredPosition(anchored);
            } else if (key == "rotation" || key == "scale") {
                ApplyRotationOrScale(t, key, v, ctx, where, label);
            } else {
                Error(ctx.file, where, "rect", Str("unknown key \"", key, "\""));
            }
        }
    }

    void ApplyTransform(Transform* t, const json& j, const Context& ctx, const std::string& where) {
        if (!j.is_object()) {
            Error(ctx.file, where, "transform", Str("expects an object, got ", Got(j)));
            return;
        }
        for (const auto& [key, v] : j.items()) {
            const std::string label = "transform." + key;
            if (key == "position") {
                // Given as [x, y], the position gets a z of 0. An override written that way resets
                // the depth the template gave, and does not keep it.
                Vec3 p;
                if (!ReadVec3(v, p)) {
                    Error(ctx.file, where, label, Str("expects [x, y, z], got ", Got(v)));
                    continue;
                }
                t->SetLocalPosition(p);
            } else if (key == "rotation" || key == "scale") {
                ApplyRotationOrScale(t, key, v, ctx, where, label);
            } else {
                Error(ctx.file, where, "transform", Str("unknown key \"", key, "\""));
            }
        }
    }

    void ApplyRotationOrScale(Transform* t, const std::string& key, const json& v, const Context& ctx,
                              const std::string& where, const std::string& label) {
        Vec3 e;
        if (key == "rotation") {
            // A single number is a turn about z, the usual one for flat pictures: 90 becomes (0,
            // 0, 90). The list form must have three elements; the size is tested separately
            // because ReadVec3 alone would let [x, y] through.
            float z;
            if (ReadFloat(v, z)) {
                t->SetLocalEulerAngles({0, 0, z});
            } else if (v.is_array() && v.size() == 3 && ReadVec3(v, e)) {
                t->SetLocalEulerAngles(e);
            } else {
                Error(ctx.file, where, label, Str("expects [x, y, z] or a number, got ", Got(v)));
            }
        } else if (ReadVec3(v, e, 1)) {
            // A z left out is 1 here and not 0: [2, 2] becomes (2, 2, 1), so the object is not
            // flattened along z.
            t->SetLocalScale(e);
        } else {
            Error(ctx.file, where, label, Str("expects [x, y] or [x, y, z], got ", Got(v)));
        }
    }

    // The type is checked in full before anything is made, so a refused entry leaves no half-built
    // component on the object.
    void AddComponent(GameObject* go, const json& entry, const Context& ctx, const std::string& where) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Error(ctx.file, where, "components", Str("each needs a \"type\", got ", Got(entry)));
            return;
        }
        const std::string typeName = entry["type"].get<std::string>();
        const TypeDescriptor* type = TypeDescriptor::Find(typeName);
        if (!type) {
            Error(ctx.file, where, "", Str("unknown component type \"", typeName, "\""));
            return;
        }
        // Catches types derived from Transform as well, since `go` had its transform from the
        // moment it was created.
        if (type->IsA(Transform::StaticType())) {
            Error(ctx.file, where, "",
                  Str("\"", typeName, "\" comes with every object; use \"rect\" or \"transform\""));
            return;
        }
        if (!type->create) {
            Error(ctx.file, where, "",
                  Str("component type \"", typeName, "\" is abstract and cannot be added"));
            return;
        }
        Component* c = go->AddComponent(type->create());
        // Only noted here. Whether its required fields are set can be told after overrides and
        // refs have been applied, which is when CheckRequired goes through this list.
        made_.push_back(c);
        for (const auto& [key, v] : entry.items())
            if (key != "type" && key != "fields") ApplyKey(c, typeName, key, v, ctx, where);
        // Fields may also go in "fields", as in an override: the only way to set one whose name
        // is a key of the entry itself ("type").
        if (entry.contains("fields")) {
            // The search for a key given twice needs an object to walk; ApplyFields reports any
            // other shape. A doubled key is an error, though both values are still applied, the
            // one in "fields" last.
            const json& fields = entry["fields"];
            if (fields.is_object())
                for (const auto& [key, v] : fields.items())
                    if (entry.contains(key) && key != "type" && key != "fields")
                        Error(ctx.file, where, typeName + "." + key,
                              "given both beside \"fields\" and in it; give it once");
            ApplyFields(c, typeName, fields, ctx, where);
        }
    }

    void ApplyFields(Component* c, const std::string& typeName, const json& fields, const Context& ctx,
                     const std::string& where) {
        if (!fields.is_object()) {
            Error(ctx.file, where, typeName, Str("\"fields\" expects an object, got ", Got(fields)));
            return;
        }
        for (const auto& [key, v] : fields.items()) ApplyKey(c, typeName, key, v, ctx, where);
    }

    // One "field": VALUE of a component entry or an override.
    void ApplyKey(Component* c, const std::string& typeName, const std::string& key, const json& v,
                  const Context& ctx, const std::string& where) {
        const std::string label = typeName + "." + key;
        // A registered field comes first: if a type has one named "enabled", the key fills that
        // field, and the component's own flag is set only when there is none.
        const FieldInfo* f = c->Type().FindField(key);
        if (!f && key == "enabled") {
            if (v.is_boolean()) {
                c->SetEnabled(v.get<bool>());
            } else {
                Error(ctx.file, where, label, Str("expects true or false, got ", Got(v)));
            }
            return;
        }
        if (!f) {
            Error(ctx.file, where, label, "no such field");
            return;
        }
        // A value given again (an override) replaces what was waiting for the first one.
        std::erase_if(pending_, [&](const Pending& p) { return p.slot.c == c && p.slot.f == f; });
        // The empty index stands for the field itself, and ApplyValue extends it for list
        // elements. Elements and event calls carry the same `c` and `f`, so the erase above also
        // drops whatever an earlier value had queued for them.
        Slot slot{c, f, {}, label};
        ApplyValue(*f->type, f->address(c), v, slot, ctx, where);
    }

    // Writes `v` to `p`, which must be the address of a value of type `t`. Plain kinds are written
    // at once, lists recurse into their elements, and refs and event calls are queued in
    // `pending_`. `fail` returns nothing, so "return fail(...)" reports the mismatch and leaves in
    // one step.
    void ApplyValue(const FieldType& t, void* p, const json& v, const Slot& slot, const Context& ctx,
                    const std::string& where) {
        auto fail = [&](const std::string& expects) {
            Error(ctx.file, where, slot.label, Str("expects ", expects, ", got ", Got(v)));
        };
        switch (t.kind) {
            case FieldKind::Bool:
                if (!v.is_boolean()) return fail("true or false");
                *static_cast<bool*>(p) = v.get<bool>();
                return;
            case FieldKind::Int: {
                // JSON keeps 3 and 3.0 apart, and 3.0 is refused here as it is read as a
                // floating-point number.
                if (!v.is_number_integer()) return fail("an integer");
                // Read wide and compared before the cast: 3000000000 is refused with a message,
                // where a direct cast to int would turn it into another number.
                const auto n = v.get<long long>();
                if (n < INT_MIN || n > INT_MAX) return fail("an integer that fits in 32 bits");
                *static_cast<int*>(p) = static_cast<int>(n);
                return;
            }
            case FieldKind::Float:
                if (!ReadFloat(v, *static_cast<float*>(p))) return fail("a number");
                return;
            case FieldKind::String:
                if (!v.is_string()) return fail("a string");
                *static_cast<std::string*>(p) = v.get<std::string>();
                return;
            case FieldKind::Vec2:
                if (!ReadVec2(v, *static_cast<Vec2*>(p))) return fail("[x, y]");
                return;
            case FieldKind::Vec3:
                if (!ReadVec3(v, *static_cast<Vec3*>(p))) return fail("[x, y, z]");
                return;
            case FieldKind::Color:
                if (!ReadColor(v, *static_cast<Color*>(p)))
                    return fail("\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1");
                return;
            case FieldKind::Enum: {
                // An enum is given by name, never by number, and the error lists the names that
                // are allowed. The value is stored through an int pointer, so an enum field has to
                // be registered with int storage.
                int value = 0;
                if (!v.is_string() || !t.enumInfo->ValueOf(v.get<std::string>(), value)) {
                    std::string names;
                    for (const auto& [n, e] : t.enumInfo->values) names += (names.empty() ? "" : ", ") + n;
                    return fail(Str("one of ", names));
                }
                *static_cast<int*>(p) = value;
                return;
            }
            case FieldKind::Ref:
                // Cleared before anything is checked, so an override with null removes the
                // template's target, and a path that cannot be found leaves the ref unset instead
                // of pointing at the earlier object.
                t.asRef(p)->Clear();
                if (v.is_null()) return;
                if (!IsRefText(v)) return fail("\"@Path\" or null");
                pending_.push_back(MakePending(ctx, where, slot, v.get<std::string>()));
                return;
            case FieldKind::Sprite:
            case FieldKind::Clip:
            case FieldKind::Template: {
                if (!v.is_null() && !v.is_string()) return fail("an asset path");
                // Null and "" both mean no asset. Only a template's file is looked up at this
                // point; a picture or clip path is taken as it stands, with no word here about a
                // missing file.
                const std::string path = v.is_null() ? "" : v.get<std::string>();
                std::string why;
                if (t.kind == FieldKind::Template && !path.empty() && !TemplateFileExists(path, why)) {
                    Error(ctx.file, where, slot.label, NoTemplate(path, why));
                    return;
                }
                if (t.kind == FieldKind::Sprite) *static_cast<Sprite*>(p) = Sprite(path);
                if (t.kind == FieldKind::Clip) *static_cast<AudioClip*>(p) = AudioClip(path);
                if (t.kind == FieldKind::Template) *static_cast<Template*>(p) = Template(path);
                return;
            }
            case FieldKind::Event: {
                const char* shape =
                    "a list of { \"target\": \"@Path\", \"method\": \"Name\", \"arg\": VALUE }";
                if (!v.is_array()) return fail(shape);
                auto& calls = t.asEvent(p)->persistentCalls();
                // Drops the calls of an earlier value and gives each new one its place right away.
                // Resolve fills place `i` later; a call that is refused leaves its place as made
                // here, and the ones after it do not shift.
                calls.assign(v.size(), PersistentCall{});
                for (size_t i = 0; i < v.size(); ++i) {
                    const json& call = v[i];
                    const std::string label = Str(slot.label, "[", i, "]");
                    bool good = call.is_object() && call.contains("target") && IsRefText(call["target"]) &&
                                call.contains("method") && call["method"].is_string();
                    // A misspelt key such as "args" refuses the whole call. Otherwise the call
                    // would quietly run with the event's own value in place of the one meant.
                    if (good)
                        for (const auto& [key, x] : call.items())
                            if (key != "target" && key != "method" && key != "arg") good = false;
                    if (!good) {
                        Error(ctx.file, where, label,
                              Str("expects { \"target\": \"@Path\", \"method\": \"Name\", \"arg\": VALUE }, "
                                  "got ",
                                  Got(call)));
                        continue;
                    }
                    Pending pend = MakePending(ctx, where, slot, call["target"].get<std::string>());
                    // Only the label names the single call. The slot's index still leads to the
                    // event, because Address stops there and ResolveCall uses `call` for the rest.
                    pend.slot.label = label;
                    pend.isEvent = true;
                    pend.call = i;
                    pend.method = call["method"].get<std::string>();
                    pend.hasArg = call.contains("arg");
                    if (pend.hasArg) pend.arg = call["arg"];
                    pending_.push_back(std::move(pend));
                }
                return;
            }
            case FieldKind::List: {
                if (!v.is_array()) return fail("a list");
                // Going through zero drops the old elements, so none of an earlier value shows
                // where a new element fails to read. The list then gets its full size before any
                // element is filled, as growing it in the loop could move storage whose address is
                // in use.
                t.list.resize(p, 0);
                t.list.resize(p, v.size());
                for (size_t i = 0; i < v.size(); ++i) {
                    Slot element = slot;
                    // Adds this level to the levels above it, so the second element of the first
                    // inner list ends up with {0, 1} and a label that closes with "[0][1]".
                    element.index.push_back(i);
                    element.label = Str(slot.label, "[", i, "]");
                    ApplyValue(*t.element, t.list.at(p, i), v[i], element, ctx, where);
                }
                return;
            }
        }
    }

    // Works from the inside out: the template is built whole, then this placement's name and place
    // are applied, then its overrides, then its own children. Each step may thus replace what an
    // earlier one set.
    GameObject* BuildPlacement(const json& j, Transform* parent, const Context& ctx,
                               const std::string& parentWhere, size_t index, bool templateRoot) {
        static const std::set<std::string> keys{"template",  "name",      "tag",     "active",
                                                "rect",      "transform", "overrides", "children"};
        const json& tj = j["template"];
        if (!tj.is_string() || tj.get<std::string>().empty()) {
            Error(ctx.file, Join(parentWhere, Str("[", index, "]")), "template",
                  Str("expects a template path, got ", Got(tj)));
            return nullptr;
        }
        const std::string templatePath = tj.get<std::string>();
        // "Prefabs/Frame" gives "Frame". Without a slash find_last_of returns npos, and npos + 1
        // wraps to 0, so the whole path is the name.
        std::string name = templatePath.substr(templatePath.find_last_of('/') + 1);
        if (j.contains("name")) {
            if (j["name"].is_string() && !j["name"].get<std::string>().empty()) {
                name = j["name"].get<std::string>();
            } else {
                Error(ctx.file, Join(parentWhere, name), "name", Str("expects a name, got ", Got(j["name"])));
            }
        }
        const std::string where = Join(parentWhere, name);
        for (const auto& [key, v] : j.items())
            if (!keys.count(key)) Error(ctx.file, where, "", Str("unknown key \"", key, "\""));

        GameObject* go = PlaceTemplate(templatePath, parent, ctx.file, where);
        // A stand-in keeps the rest of the file checkable without a flood of follow-on errors.
        if (!go) return GameObject::Create(name, parent);
        // Renamed only on request. With a template "Prefabs/Frame" whose root is called "Border",
        // the object stays "Border", while errors about this placement say "Frame".
        if (j.contains("name")) go->SetName(name);
        ApplyCommon(go, j, ctx, where);

        // Overrides and children are written in the placing file, so their refs start at that
        // file's base and not at the placed template's root. Only a placement that is itself the
        // root of a template becomes the base.
        Context local = ctx;
        if (templateRoot) local.base = go;
        // Applied while the placement's own children do not exist yet, so a path here is looked up
        // among the parts that came with the template.
        if (j.contains("overrides")) {
            const json& overrides = j["overrides"];
            if (!overrides.is_array()) {
                Error(ctx.file, where, "overrides", Str("expects a list, got ", Got(overrides)));
            } else {
                for (const json& o : overrides) ApplyOverride(go, o, local, where);
            }
        }
        // What this placement adds of its own goes after the template's parts, so it draws on top.
        BuildChildren(j, go, local, where);
        return go;
    }

    // Changes one object inside a template that is already built; it never adds an object or a
    // component. A bad path or type ends this override alone, and the next in the list is still
    // tried.
    void ApplyOverride(GameObject* root, const json& o, const Context& ctx, const std::string& where) {
        if (!o.is_object()) {
            Error(ctx.file, where, "overrides",
                  Str("expects { \"path\", \"type\", \"fields\" }, got ", Got(o)));
            return;
        }
        for (const auto& [key, v] : o.items())
            if (key != "path" && key != "type" && key != "fields" && key != "active" && key != "rect" &&
                key != "transform")
                Error(ctx.file, where, "overrides", Str("unknown key \"", key, "\""));
        // Stays empty when "path" is left out, and then the override is for the template's root
        // itself.
        std::string path;
        if (o.contains("path")) {
            if (!o["path"].is_string()) {
                Error(ctx.file, where, "overrides", Str("\"path\" expects a string, got ", Got(o["path"])));
                return;
            }
            path = o["path"].get<std::string>();
        }
        const std::string at = Join(where, path);
        Transform* found = path.empty() ? root->transform() : root->transform()->Find(path);
        if (!found) {
            Error(ctx.file, where, "overrides",
                  Str("\"", path, "\": no object at that path below the template root"));
            return;
        }
        GameObject* target = found->gameObject();
        if (o.contains("active")) {
            if (o["active"].is_boolean()) {
                target->SetActive(o["active"].get<bool>());
            } else {
                Error(ctx.file, at, "active", Str("expects true or false, got ", Got(o["active"])));
            }
        }
        // A part of the template moved or resized for this placement.
        ApplyPlace(target->transform(), o, ctx, at);
        // An override may do no more than move, resize or switch its target. Once "type" or
        // "fields" appears, a component has to be named.
        if (!o.contains("type") && !o.contains("fields")) return;
        if (!o.contains("type") || !o["type"].is_string()) {
            Error(ctx.file, at, "overrides", "\"fields\" need a component \"type\"");
            return;
        }
        const std::string typeName = o["type"].get<std::string>();
        const TypeDescriptor* type = TypeDescriptor::Find(typeName);
        if (!type) {
            Error(ctx.file, at, "", Str("unknown component type \"", typeName, "\""));
            return;
        }
        Component* c = target->GetComponent(*type);
        if (!c) {
            Error(ctx.file, at, "", Str("override: the object has no ", typeName));
            return;
        }
        // The values go through ApplyKey, which discards refs the template queued for the same
        // field. That works because a template's refs stay queued until the outermost build
        // resolves them.
        if (o.contains("fields")) ApplyFields(c, typeName, o["fields"], ctx, at);
    }

    // Builds the template's root under `parent`; errors inside it name the template file.
    GameObject* PlaceTemplate(const std::string& templatePath, Transform* parent, const std::string& fromFile,
                              const std::string& fromWhere) {
        // Errors name the template by this short form, whereas `file` includes the folder and
        // serves for reading and as the cache key.
        const std::string label = templatePath + ".json";
        const std::string file = TemplateFile(templatePath);
        std::string why;
        if (!TemplateFileExists(templatePath, why)) {
            // With no placing file to blame, the template is named as the source. Otherwise the
            // line points at the placement, since that is where the wrong path is written.
            if (fromFile.empty()) {
                Error(label, "", "", Str("no such template", why.empty() ? "" : " (" + why + ")"));
            } else {
                Error(fromFile, fromWhere, "", NoTemplate(templatePath, why));
            }
            return nullptr;
        }
        // `stack_` holds the templates being built at this moment. If A places B and B places A,
        // the second A is found here and the line ends in "(A -> B -> A)"; without the test the
        // recursion would have no end. Placing one template twice side by side is fine, as it is
        // popped in between.
        if (std::find(stack_.begin(), stack_.end(), templatePath) != stack_.end()) {
            std::string chain;
            for (const auto& s : stack_) chain += s + " -> ";
            Error(fromFile, fromWhere, "",
                  Str("template \"", templatePath, "\" places itself (", chain, templatePath, ")"));
            return nullptr;
        }
        auto parsed = ReadFile(file, label);
        if (!parsed->ok) {
            ++errors_;
            Log::Error(parsed->error);
            return nullptr;
        }
        const json& doc = parsed->doc;
        // Only the presence of "root" is tested. BuildNode checks its shape, and reports it under
        // the template's label.
        if (!doc.is_object() || !doc.contains("root")) {
            Error(label, "", "", "expects { \"root\": OBJECT }");
            return nullptr;
        }
        for (const auto& [key, v] : doc.items())
            if (key != "root") Error(label, "", "", Str("unknown key \"", key, "\""));
        stack_.push_back(templatePath);
        // Starts a fresh Context, so errors inside name the template file and refs inside cannot
        // reach out by the placing file's base. The base is null until the root object has been
        // made.
        GameObject* go = BuildNode(doc["root"], parent, Context{label, nullptr}, "", 0, true);
        stack_.pop_back();
        return go;
    }

    // Looks up "@Path" by the rules of the file it was written in. In a template "@" is the root
    // and "@Panel/Icon" goes down from it, with the root's own name left out. In a scene the first
    // part names a root object, so "@Canvas/Panel" starts at the root "Canvas".
    GameObject* FindPath(const std::string& ref, const Context& ctx) const {
        const std::string rest = ref.substr(1);
        if (ctx.base) return rest.empty() ? ctx.base : FoundObject(ctx.base->transform()->Find(rest));
        if (rest.empty()) return nullptr;
        const auto slash = rest.find('/');
        const std::string first = rest.substr(0, slash);
        for (const auto& root : scene_->roots()) {
            // Roots may share a name. If the rest of the path is not found below the first
            // "Canvas", the next one is tried; a path with no rest takes the first match.
            if (root->name() != first) continue;
            if (slash == std::string::npos) return root.get();
            if (Transform* t = root->transform()->Find(rest.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }

    static GameObject* FoundObject(Transform* t) { return t ? t->gameObject() : nullptr; }

    // The field (or list element) a pending entry fills, found again now that building is over.
    static void* Address(const Slot& slot, const FieldType*& type) {
        void* p = slot.f->address(slot.c);
        type = slot.f->type;
        for (size_t i : slot.index) {
            // The list may have become shorter since the entry was queued: index 2 in a list of
            // two gives null, and Resolve passes over the entry. On success `type` is that of the
            // element, which Resolve needs to set it.
            if (type->kind != FieldKind::List || i >= type->list.size(p)) return nullptr;
            p = type->list.at(p, i);
            type = type->element;
        }
        return p;
    }

    void Resolve() {
        // Works on a list taken out of the member, and the clear makes sure the member is empty: a
        // vector that was moved from is valid, but its contents are not specified.
        auto pending = std::move(pending_);
        pending_.clear();
        for (const Pending& p : pending) {
            const FieldType* type = nullptr;
            void* addr = Address(p.slot, type);
            if (!addr) continue;
            GameObject* go = FindPath(p.ref, p.ctx);
            if (!go) {
                Error(p.ctx.file, p.where, p.slot.label,
                      Str(p.isEvent ? "target \"" : "Ref \"", p.ref, "\": no object at that path"));
                continue;
            }
            if (p.isEvent) {
                ResolveCall(p, *type, addr, go);
                continue;
            }
            // Turns the object found into what the field holds, by the ref type's own resolve
            // function. Null means the object exists but has nothing of that type, which gets a
            // message different from the one for a wrong path.
            Object* o = type->ref->resolve(go);
            if (!o) {
                Error(p.ctx.file, p.where, p.slot.label,
                      Str("Ref \"", p.ref, "\": the object has no ", type->ref->typeName));
                continue;
            }
            type->asRef(addr)->Set(o);
        }
    }

    // Once everything is placed, overridden and resolved: what each component needs is there.
    void CheckRequired(const std::string& file) {
        // Covers components of nested templates as well, because their values may be completed by
        // an override further out. `file` is therefore the outermost file of the build, and the
        // object's path tells where to look.
        for (Component* c : made_) {
            for (const std::string& field : c->Type().UnsetRequired(c))
                Error(file, c->gameObject()->Path(), c->Type().name + "." + field, "required, and not set");
            for (const auto& [field, what] : c->Type().BelowMinimum(c))
                Error(file, c->gameObject()->Path(), c->Type().name + "." + field, what);
        }
        made_.clear();
    }

    void ResolveCall(const Pending& p, const FieldType& type, void* addr, GameObject* go) {
        auto fail = [&](const std::string& what) { Error(p.ctx.file, p.where, p.slot.label, what); };
        Object* target = nullptr;
        const TypeDescriptor* targetType = nullptr;
        const MethodInfo* method = nullptr;
        // The first component with an operation of that name wins, in the object's component
        // order. The object's own operations are tried only when no component has it, so a
        // component can stand in front of them.
        for (const auto& c : go->components())
            if ((method = c->Type().FindMethod(p.method))) {
                target = c.get();
                targetType = &c->Type();
                break;
            }
        if (!method && (method = GameObject::StaticType().FindMethod(p.method))) {
            target = go;
            targetType = &GameObject::StaticType();
        }
        if (!method) return fail(Str("no component of \"", p.ref, "\" has an operation \"", p.method, "\""));
        const std::string name = Str(targetType->name, ".", p.method);

        // Filled in aside and stored at the very end, so that a call failing any check below
        // leaves its place in the event as it was.
        PersistentCall call;
        call.target.Set(target);
        call.type = targetType;
        call.method = method;
        // Settles where the argument comes from. A given "arg" is converted and checked now.
        // Without one the event's own value is used, so its kind and type must match the method's,
        // except that an event passing an int may call an operation that takes a float.
        if (p.hasArg) {
            std::string why;
            if (!ArgValue(p, *method, call.arg, why)) return fail(Str(name, ": ", why));
            if (!method->accepts(call.arg, why)) return fail(Str(name, ": ", why));
            call.hasArg = true;
        } else if (method->arg == Value::Kind::None) {
            // An operation without an argument is not handed the event's own.
            call.hasArg = true;
        } else if (type.eventArg == Value::Kind::None) {
            return fail(Str(name, " takes ", method->argType, "; give it an \"arg\""));
        } else if (!(method->arg == type.eventArg && method->argType == type.eventArgType) &&
                   !(method->arg == Value::Kind::Float && type.eventArg == Value::Kind::Int)) {
            return fail(Str(name, " takes ", method->argType, " but the event passes ", type.eventArgType));
        }
        auto& calls = type.asEvent(addr)->persistentCalls();
        // The place was reserved when the list was read, so calls keep the file's order even if
        // one between them was refused.
        if (p.call < calls.size()) calls[p.call] = std::move(call);
    }

    // Picks the kind of value from the JSON, not from the method, except where the method takes an
    // object. Whether the method can use that kind is left to `accepts`, which ResolveCall asks
    // next.
    bool ArgValue(const Pending& p, const MethodInfo& method, Value& out, std::string& why) const {
        const json& a = p.arg;
        if (method.arg == Value::Kind::Object) {
            if (a.is_null()) {
                out = Value(static_cast<Object*>(nullptr));
                return true;
            }
            // Only a method that takes an object reads "@Path" as a ref; for one that takes a
            // string the same text stays text. The game object itself is passed on, also when the
            // method's type is narrower.
            if (IsRefText(a)) {
                GameObject* go = FindPath(a.get<std::string>(), p.ctx);
                if (!go) {
                    why = Str("arg \"", a.get<std::string>(), "\": no object at that path");
                    return false;
                }
                out = Value(static_cast<Object*>(go));
                return true;
            }
        }
        if (a.is_boolean()) {
            out = Value(a.get<bool>());
        } else if (a.is_number_integer() && a.get<long long>() >= INT_MIN && a.get<long long>() <= INT_MAX) {
            // An integer outside the range of int, such as 3000000000, falls through to the next
            // branch and is tried as a float.
            out = Value(static_cast<int>(a.get<long long>()));
        } else if (float f; a.is_number()) {
            if (!ReadFloat(a, f)) {
                why = Str("\"arg\" expects a number, got ", Got(a));
                return false;
            }
            out = Value(f);
        } else if (a.is_string()) {
            out = Value(a.get<std::string>());
        } else {
            why = Str("\"arg\" expects a bool, a number, a string or \"@Path\", got ", Got(a));
            return false;
        }
        return true;
    }

    // Not owned, and searched only by FindPath. GameObject::Create is not told about it, so it
    // must be the scene new objects are placed in, or the refs of a scene file would not find
    // them.
    Scene* scene_;
    int errors_ = 0;
    std::vector<Pending> pending_;
    // Templates now being built, outermost first. Pushed and popped around a single BuildNode call
    // in PlaceTemplate, so it is empty between builds.
    std::vector<std::string> stack_;
    // Not owned: the objects hold their components, which have to stay alive until CheckRequired
    // has run and emptied this list.
    std::vector<Component*> made_;
};

}  // namespace

// Needs no clearing of the cache, as entries are keyed by the path with its folder and those of
// another folder cannot be mistaken for the new ones.
void SceneLoader::SetTemplateFolder(const std::string& folder) {
    L().templateFolder = folder;
}
const std::string& SceneLoader::templateFolder() {
    return L().templateFolder;
}

// The empty path is refused first, since with the extension added it would ask for a file named
// just ".json". The reason in `why` is dropped, as this only answers yes or no.
bool SceneLoader::TemplateExists(const std::string& templatePath) {
    std::string why;
    return !templatePath.empty() && TemplateFileExists(templatePath, why);
}

void SceneLoader::ClearCache() {
    L().cache.clear();
}

// False means that at least one error was logged, not that nothing was built: objects made from
// the good entries are not taken out again here.
bool SceneLoader::BuildScene(const std::string& path, const std::string& label) {
    Builder b(World::creationScene());
    b.BuildSceneFile(path, label);
    return b.ok();
}

// A single error anywhere in the template, or in one it places, gives null, even when a root was
// built.
GameObject* SceneLoader::BuildTemplate(const std::string& templatePath) {
    Builder b(World::creationScene());
    GameObject* root = b.BuildTemplateRoot(templatePath);
    return b.ok() ? root : nullptr;
}

}  // namespace engine
