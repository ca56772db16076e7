/*
 * Turns a list of named parameters into a tween. Start reads the parameters one by one, and Parser
 * logs each mistake and remembers that one happened. The completion operation is looked up and its
 * argument checked before anything is added to the TweenRunner, so a bad call starts nothing and
 * returns an empty handle. When the tween completes, the operation is looked up afresh and called
 * on each receiver still alive.
 */
#include "engine/tween/named_tween.h"

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_runner.h"

namespace engine {

namespace {

struct Receiver {
    // A reference that can be tested for null, since calling one receiver may destroy another
    // before its turn.
    RefBase self;
    const TypeDescriptor* type;
    const MethodInfo* method;
};

// Every component of the target that registers the operation; the object's own operation
// ("SetActive") when none does.
std::vector<Receiver> Receivers(Object* target, const std::string& method) {
    std::vector<Receiver> out;
    // A component answers only for itself; its siblings on the same object are not searched.
    if (auto* c = dynamic_cast<Component*>(target)) {
        if (const MethodInfo* m = c->Type().FindMethod(method)) out.push_back({RefBase(c), &c->Type(), m});
        return out;
    }
    auto* go = dynamic_cast<GameObject*>(target);
    if (!go) return out;
    for (const auto& c : go->components())
        if (!c->IsDestroying())
            if (const MethodInfo* m = c->Type().FindMethod(method))
                out.push_back({RefBase(c.get()), &c->Type(), m});
    if (out.empty())
        if (const MethodInfo* m = GameObject::StaticType().FindMethod(method))
            out.push_back({RefBase(go), &GameObject::StaticType(), m});
    return out;
}

std::string Describe(Object* target) {
    if (auto* go = dynamic_cast<GameObject*>(target)) return Str("\"", go->Path(), "\"");
    if (auto* c = dynamic_cast<Component*>(target))
        return Str(c->Type().name, " on \"", c->gameObject()->Path(), "\"");
    return "the target";
}

enum class Shape { Move, Scale, Rotate };

class Parser {
public:
    Parser(const char* what, GameObject* go) : what_(what), go_(go) {}

    // Does not stop the parsing, so one call can report several mistakes together.
    void Fail(const std::string& message) {
        Log::Error(Str("NamedTween::", what_, go_ ? Str(" on \"", go_->Path(), "\"") : std::string(), ": ",
                       message));
        ok_ = false;
    }
    bool Number(const std::string& name, const Value& v, float& out) {
        // Whole numbers are accepted as well; on failure out keeps the value it had.
        if (v.kind() != Value::Kind::Float && v.kind() != Value::Kind::Int) {
            Fail(Str("parameter \"", name, "\" expects a number, got ", v.Describe()));
            return false;
        }
        out = v.AsFloat();
        return true;
    }
    bool Kind(const std::string& name, const Value& v, Value::Kind kind, const char* expected) {
        if (v.kind() == kind) return true;
        Fail(Str("parameter \"", name, "\" expects ", expected, ", got ", v.Describe()));
        return false;
    }
    bool ok() const { return ok_; }

private:
    const char* what_;
    GameObject* go_;
    bool ok_ = true;
};

TweenHandle Start(const char* what, Shape shape, GameObject* go, const TweenArgs& args) {
    Parser p(what, go);
    if (!go) {
        p.Fail("no object to tween");
        return {};
    }
    float axes[3] = {};
    // One bit per axis given, so an axis left out differs from one set to 0: x and z alone make 1
    // | 4 = 5.
    uint8_t mask = 0;
    float time = 1, delay = 0;
    bool local = false;
    Ease ease = Ease::Linear;
    std::string oncomplete;
    const Value* target = nullptr;
    Value params;

    for (const auto& [name, v] : args.entries()) {
        if (name == "x" || name == "y" || name == "z") {
            const int i = name[0] - 'x';
            if (p.Number(name, v, axes[i])) mask |= static_cast<uint8_t>(1 << i);
        } else if (name == "time") {
            if (p.Number(name, v, time) && time < 0)
                p.Fail(Str("parameter \"time\" cannot be below 0, got ", time));
        } else if (name == "delay") {
            if (p.Number(name, v, delay) && delay < 0)
                p.Fail(Str("parameter \"delay\" cannot be below 0, got ", delay));
        } else if (name == "islocal" && shape != Shape::Scale) {
            // For a scale the name falls through to the unknown-parameter error, as a scale has
            // just one kind of tween here.
            if (p.Kind(name, v, Value::Kind::Bool, "a bool")) local = v.AsBool();
        } else if (name == "easetype") {
            if (p.Kind(name, v, Value::Kind::String, "an ease name") && !EaseFromName(v.AsString(), ease))
                p.Fail(Str("parameter \"easetype\" names no ease: \"", v.AsString(), "\""));
        } else if (name == "oncomplete") {
            if (p.Kind(name, v, Value::Kind::String, "an operation name")) oncomplete = v.AsString();
        } else if (name == "oncompletetarget") {
            if (p.Kind(name, v, Value::Kind::Object, "an object")) {
                if (v.AsObject()) {
                    // Stays null when the parameter is not given, and then the tweened object
                    // itself receives the call.
                    target = &v;
                } else {
                    p.Fail("parameter \"oncompletetarget\" is an object that no longer exists");
                }
            }
        } else if (name == "oncompleteparams") {
            // Any kind is taken here; each receiver's method judges it below.
            params = v;
        } else {
            p.Fail(Str("no parameter named \"", name, "\""));
        }
    }

    Object* callee = target ? target->AsObject() : go;
    // Checked before the tween starts, so a misspelt operation is reported at the call and not
    // when the tween ends. With several receivers, one that refuses the argument is enough to fail
    // the call.
    if (p.ok() && !oncomplete.empty()) {
        const std::vector<Receiver> receivers = Receivers(callee, oncomplete);
        if (receivers.empty())
            p.Fail(Str("\"oncomplete\": ", Describe(callee), " has no operation named \"", oncomplete, "\""));
        for (const Receiver& r : receivers) {
            std::string why;
            if (!r.method->accepts(params, why))
                p.Fail(Str("\"oncompleteparams\" for ", r.type->name, ".", oncomplete, ": ", why));
        }
    } else if (p.ok() && (target || params.kind() != Value::Kind::None)) {
        // Only one name is reported when both were given, the target's.
        p.Fail(Str("parameter \"", target ? "oncompletetarget" : "oncompleteparams",
                   "\" without \"oncomplete\""));
    }
    if (!p.ok()) return {};

    // Right for a scale as it stands; the two lines below replace it for the other shapes.
    TweenKind kind = TweenKind::LocalScale;
    if (shape == Shape::Move) kind = local ? TweenKind::LocalPosition : TweenKind::Position;
    if (shape == Shape::Rotate) kind = local ? TweenKind::LocalEuler : TweenKind::WorldEuler;
    TweenRecord& r = TweenRunner::Get().Add(kind, go, time);
    r.mask = mask;
    r.delay = delay;
    r.ease = ease;
    for (int i = 0; i < 3; ++i) r.to[i] = axes[i];
    if (!oncomplete.empty()) {
        // Holds the callee by reference object, so its destruction can be noticed, and what as a
        // bare pointer, so callers must pass text that outlives the tween, such as the literals
        // below.
        r.onComplete = [callee = RefBase(callee), method = oncomplete, params, what] {
            Object* self = callee.Raw();
            // The target went away while the tween ran: nobody is left to tell.
            if (!self || self->IsDestroying()) return;
            // Looked up again because components may have been added or removed while the tween
            // ran.
            const std::vector<Receiver> receivers = Receivers(self, method);
            if (receivers.empty())
                Log::Error(Str("NamedTween::", what, ": \"oncomplete\": ", Describe(self),
                               " has no operation named \"", method, "\""));
            for (const Receiver& rc : receivers)
                if (Object* o = rc.self.Raw(); o && !o->IsDestroying())
                    CallMethod(o, *rc.type, *rc.method, params);
        };
    }
    return TweenHandle(r.id);
}

}  // namespace

TweenHandle NamedTween::MoveTo(GameObject* go, const TweenArgs& args) {
    return Start("MoveTo", Shape::Move, go, args);
}
TweenHandle NamedTween::ScaleTo(GameObject* go, const TweenArgs& args) {
    return Start("ScaleTo", Shape::Scale, go, args);
}
TweenHandle NamedTween::RotateTo(GameObject* go, const TweenArgs& args) {
    return Start("RotateTo", Shape::Rotate, go, args);
}

}  // namespace engine
