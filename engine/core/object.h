#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct Life {
    Object* target = nullptr;
};

// Base of game objects and components: what a Ref can point at.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Life>& life() const { return life_; }
    // True between Destroy() and the end of the frame that carries it out.
    bool IsDestroying() const { return destroying_; }

private:
    friend class World;
    std::shared_ptr<Life> life_;
    bool destroying_ = false;
};

// Untyped weak reference; what scene files and cloning work with.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Object* o) { Set(o); }
    Object* Raw() const { return life_ ? life_->target : nullptr; }
    void Set(Object* o) { life_ = o ? o->life() : nullptr; }
    void Clear() { life_.reset(); }

private:
    std::shared_ptr<Life> life_;
};

// Weak reference to an object or component: reads null once the target is destroyed,
// so a call that outlives its target never touches freed memory.
template <typename T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(Upcast(p)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : RefBase(Upcast(static_cast<T*>(other.get()))) {}

    T* get() const { return dynamic_cast<T*>(Raw()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    static Object* Upcast(T* p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return p;
        } else {
            return dynamic_cast<Object*>(p);
        }
    }
};

}  // namespace engine
