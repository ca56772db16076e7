/*
 * Holds what colliders share: an id, the search for their body, overlap tests and registration
 * with Physics2D while enabled. The tests ask for a fresh WorldShape each time.
 */
#include "engine/physics/collider2d.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflect/type_info.h"

namespace engine {

void Collider2D::Describe(TypeInfo<Collider2D>& t) {
    t.Base<Component>();
    t.Field("isTrigger", &Collider2D::isTrigger);
    t.Field("offset", &Collider2D::offset);
}
ENGINE_REGISTER(Collider2D)

namespace {
// Ids start at 1 and rise in order of construction.
long NextId() {
    static long next = 0;
    return ++next;
}
}  // namespace

Collider2D::Collider2D() : id_(NextId()) {}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Disabled bodies are passed over, so the search can go on to a live one higher up.
    for (const GameObject* go = gameObject(); go; go = go->Parent())
        for (Rigidbody2D* b : go->GetComponents<Rigidbody2D>())
            if (b->isActiveAndEnabled()) return b;
    return nullptr;
}

bool Collider2D::OverlapPoint(Vec2 world) const {
    return WorldShape().Contains(world);
}

bool Collider2D::Overlaps(const Collider2D& other) const {
    return WorldShape().Overlaps(other.WorldShape());
}

void Collider2D::ReportField(const char* field, const std::string& problem) const {
    // One flag covers all fields, so a second bad field on this collider stays silent.
    if (reported_) return;
    reported_ = true;
    Log::Error(Str("\"", gameObject()->Path(), "\": ", Type().name, ".", field, " ", problem));
}

void Collider2D::OnEnable() {
    Physics2D::Register(this);
}

void Collider2D::OnDisable() {
    Physics2D::Unregister(this);
    // Runs after Unregister, once this collider has been withdrawn.
    Physics2D::Revalidate();
}

}  // namespace engine
