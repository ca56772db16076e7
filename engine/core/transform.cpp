/*
 * Keeps an object's place in the hierarchy and its pose. Local values are what is stored; world
 * values are worked out by walking up the parents at each request, so a change to a parent shows
 * at once with nothing to refresh. World setters go the other way, solving for the local value
 * under the current parent. For a rect transform, x and y of the local position are derived from
 * the anchors, the pivot and the parent's rect. Objects are owned by their parent's child list or
 * by their scene's root list, and reparenting moves that ownership.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

namespace {

float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }

Vec3 SafeDivide(Vec3 a, Vec3 b) { return {SafeDivide(a.x, b.x), SafeDivide(a.y, b.y), SafeDivide(a.z, b.z)}; }

// Through a parent scaled to zero on an axis (2D art often has z scale 0) any local value
// on that axis gives the same world pose, so the one there is kept.
Vec3 KeepFlattened(Vec3 solved, Vec3 current, Vec3 parentScale) {
    // With a parent scale of (2, 2, 0), a solved (3, 4, 0) and a current z of 5, the result is (3,
    // 4, 5).
    return {parentScale.x == 0 ? current.x : solved.x, parentScale.y == 0 ? current.y : solved.y,
            parentScale.z == 0 ? current.z : solved.z};
}

}  // namespace

// The list that owns `go`: its parent's children or its scene's roots.
std::vector<std::unique_ptr<GameObject>>* Transform::Siblings(GameObject* go) {
    if (go->parent_) return &go->parent_->children_;
    // Only a root has scene_ set by SetParent; a child's is null. The result is null for an object
    // with neither parent nor scene.
    Scene* scene = go->scene_;
    return scene ? &scene->roots_ : nullptr;
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->Parent();
    return p ? p->transform() : nullptr;
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& kids = gameObject()->children();
    if (index < 0 || index >= static_cast<int>(kids.size())) {
        Log::Error(Str("\"", gameObject()->Path(), "\": no child at index ", index, " (it has ", kids.size(), ")"));
        return nullptr;
    }
    return kids[index]->transform();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (newParent == parent()) return;
    // A cycle would make the object own itself and leave the walks up the parents without an end.
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Log::Error(Str("\"", go->Path(), "\" cannot become a child of its own descendant \"",
                       newParent->gameObject()->Path(), "\""));
        return;
    }
    // The world pose has to be read under the old parent, before the links change.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    // Also read before the move: a child that becomes a root goes into the scene it was in, which
    // its own scene_ does not hold.
    Scene* scene = go->scene();
    auto* from = Siblings(go);
    auto it = std::find_if(from->begin(), from->end(), [go](const auto& p) { return p.get() == go; });
    // Ownership is taken out first, since erasing a filled pointer would delete the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->erase(it);

    if (newParent) {
        GameObject* p = newParent->gameObject();
        go->parent_ = p;
        go->scene_ = nullptr;
        p->children_.push_back(std::move(owned));
    } else {
        go->parent_ = nullptr;
        go->scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }

    if (worldPositionStays) {
        // Under an unrotated parent at x 10 with scale 2, an object at world x 14 with world scale
        // 1 gets local x (14 - 10) / 2 = 2 and local scale 0.5.
        if (Transform* p = parent()) {
            const Vec3 parentScale = p->lossyScale();
            SetLocalPosition(KeepFlattened(p->InverseTransformPoint(worldPos), localPosition(), parentScale));
            SetLocalRotation(p->rotation().Inverse() * worldRot);
            SetLocalScale(KeepFlattened(SafeDivide(worldScale, parentScale), localScale_, parentScale));
        } else {
            SetLocalPosition(worldPos);
            SetLocalRotation(worldRot);
            SetLocalScale(worldScale);
        }
    }
    // Components are told once the parent and the pose are both settled, so they can read either.
    for (const auto& c : go->components()) c->OnTransformParentChanged();
    World::Sync(go);
}

int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    auto* list = Siblings(go);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == go) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    auto* list = Siblings(go);
    if (!list || list->empty()) return;
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    // The index is the final place, counted after the removal: moving A to 2 in A, B, C, D first
    // leaves B, C, D and then gives B, C, A, D.
    std::unique_ptr<GameObject> owned = std::move((*list)[from]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(owned));
    World::HierarchyChanged();  // updates run in hierarchy order
    // Siblings' order is drawing order: a layout or a graphic may depend on it.
    for (const auto& c : go->components()) c->OnTransformParentChanged();
}

// The large index relies on the clamp in SetSiblingIndex to become the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

// For "Lid/Handle" the first round looks for "Lid" among the direct children and the second for
// "Handle" below it. The first child with a matching name is taken and there is no going back: if
// a second "Lid" holds the "Handle", the result is null. An empty part, as after a trailing slash,
// matches only a child with an empty name.
Transform* Transform::Find(const std::string& path) const {
    const GameObject* at = gameObject();
    size_t begin = 0;
    while (at && begin <= path.size()) {
        size_t end = path.find('/', begin);
        std::string part = path.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        const GameObject* next = nullptr;
        for (const auto& c : at->children())
            if (c->name() == part) {
                next = c.get();
                break;
            }
        at = next;
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    return at ? at->transform() : nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

Vec3 Transform::localPosition() const {
    if (!isRect_) return localPosition_;
    Vec2 p = AnchorReference() + anchoredPosition_;
    return {p.x, p.y, localPosition_.z};
}

// Inverse of localPosition(): the anchor reference added there is subtracted here, so a rect
// transform reads back the x and y it was given, up to rounding.
void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    if (isRect_) anchoredPosition_ = p.xy() - AnchorReference();
}

void Transform::SetLocalEulerAngles(Vec3 e) { localEuler_ = {WrapAngle(e.x), WrapAngle(e.y), WrapAngle(e.z)}; }

void Transform::SetLocalScale(Vec3 s) { localScale_ = s; }

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    SetLocalPosition(p ? KeepFlattened(p->InverseTransformPoint(world), localPosition(), p->lossyScale()) : world);
}

Quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation() : localRotation();
}

void Transform::SetRotation(Quat world) {
    Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse is applied from the left.
    SetLocalRotation(p ? p->rotation().Inverse() * world : world);
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vec3::Scale(p->lossyScale(), localScale_) : localScale_;
}

// Scales, then rotates, then moves, and hands the result to the parent. Unrotated at x 5 with
// scale 2, a local x of 3 becomes 11 in the parent's space.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 inParent = localPosition() + localRotation().Rotate(Vec3::Scale(localScale_, local));
    Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, starting from the topmost parent: x 11 becomes (11 - 5) / 2 =
// 3.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Transform* p = parent();
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    return SafeDivide(localRotation().Inverse().Rotate(inParent - localPosition()), localScale_);
}

// Position and scale are left out, so the length of the vector is unaffected by them.
Vec3 Transform::TransformDirection(Vec3 local) const { return rotation().Rotate(local); }

void Transform::MakeRect() {
    if (isRect_) return;
    // Read from the field before the switch, because localPosition() then derives x and y from the
    // anchored position. Setting it again afterwards solves for the anchored position that keeps
    // the object in place.
    Vec3 local = localPosition_;
    isRect_ = true;
    SetLocalPosition(local);
}

Vec2 Transform::anchoredPosition() const { return anchoredPosition_; }

void Transform::SetAnchorMin(Vec2 a) { SetAnchors(a, anchorMax_); }
void Transform::SetAnchorMax(Vec2 a) { SetAnchors(anchorMin_, a); }

// Changing anchors or the pivot keeps the anchored position, as a layout editor would:
// the object moves with its new anchor reference.
void Transform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
}

void Transform::SetPivot(Vec2 p) { pivot_ = p; }
void Transform::SetAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
void Transform::SetSizeDelta(Vec2 s) { sizeDelta_ = s; }

Rect Transform::rect() const {
    Vec2 size = sizeDelta_;
    if (isRect_) {
        Rect parentRect = ParentRect();
        // Anchors that coincide add nothing, leaving sizeDelta_ as the size. Anchors spread from 0
        // to 1 in a parent 200 wide with a sizeDelta_ of -20 give a width of 180, and a pivot of
        // 0.5 then puts x at -90.
        size = size + Vec2::Scale(parentRect.size(), anchorMax_ - anchorMin_);
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<Vec3, 4> Transform::GetWorldCorners() const {
    Rect r = rect();
    return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.y + r.height, 0}),
            TransformPoint({r.x + r.width, r.y + r.height, 0}), TransformPoint({r.x + r.width, r.y, 0})};
}

Vec2 Transform::AnchorReference() const {
    Rect parentRect = ParentRect();
    // The pivot picks the point between the two anchors. In a parent rect from (-100, -50) with
    // size (200, 100), both anchors at (1, 1) give the reference (100, 50); an anchored position
    // of (-10, -10) is then local (90, 40).
    Vec2 anchor = anchorMin_ + Vec2::Scale(anchorMax_ - anchorMin_, pivot_);
    return parentRect.min() + Vec2::Scale(parentRect.size(), anchor);
}

Rect Transform::ParentRect() const {
    Transform* p = parent();
    // Without a rect parent the rect is empty at the origin, so anchors have no effect and the
    // anchored position equals the local one.
    if (!p || !p->isRect_) return {};
    return p->rect();
}

}  // namespace engine
