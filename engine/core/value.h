#pragma once

#include <string>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Component;

// The one argument of an operation called by name: a message, a delayed call or an
// event bound in a scene file.
class Value {
public:
    enum class Kind { None, Bool, Int, Float, String, Object };

    Value() = default;
    Value(bool b) : kind_(Kind::Bool), b_(b) {}
    Value(int i) : kind_(Kind::Int), i_(i) {}
    Value(float f) : kind_(Kind::Float), f_(f) {}
    Value(double f) : kind_(Kind::Float), f_(static_cast<float>(f)) {}
    Value(const char* s) : kind_(Kind::String), s_(s) {}
    Value(std::string s) : kind_(Kind::String), s_(std::move(s)) {}
    Value(Object* o) : kind_(Kind::Object), o_(o) {}

    Kind kind() const { return kind_; }
    bool AsBool() const { return b_; }
    int AsInt() const { return i_; }
    float AsFloat() const { return kind_ == Kind::Int ? static_cast<float>(i_) : f_; }
    const std::string& AsString() const { return s_; }
    Object* AsObject() const { return o_.Raw(); }

    // Cloning points a copied value at the copy of its object.
    void SetObject(Object* o) { o_.Set(o); }
    std::string Describe() const;

private:
    Kind kind_ = Kind::None;
    bool b_ = false;
    int i_ = 0;
    float f_ = 0;
    std::string s_;
    RefBase o_;
};

const char* KindName(Value::Kind kind);

}  // namespace engine
