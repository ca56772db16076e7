#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
};

// Position, rotation and scale of an object relative to its parent, and the way to its
// parent and children. A rect transform also has anchors, a pivot and a size: its local
// position follows from its anchored position and its parent's rect.
class Transform : public Component {
    ENGINE_COMPONENT(Transform)

public:
    // Hierarchy
    Transform* parent() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the siblings there are
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* root() const;
    // A child by name or path below this one ("Lid/Handle").
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // Local pose
    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 p);
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e);
    Quat localRotation() const { return Quat::Euler(localEuler_); }
    void SetLocalRotation(Quat q) { SetLocalEulerAngles(q.ToEuler()); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    // World pose
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().ToEuler(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    // Product of the scales up the chain; exact without rotated non-uniform parents.
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    // An axis scaled to zero maps back to 0 on that axis instead of dividing by zero.
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const;

    // Rect model
    bool isRect() const { return isRect_; }
    void MakeRect();
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 a);
    void SetAnchorMax(Vec2 a);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 p);
    void SetAnchoredPosition(Vec2 p);
    void SetSizeDelta(Vec2 s);
    // The rect in this transform's own space; its origin is the pivot.
    Rect rect() const;
    // Bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> GetWorldCorners() const;

private:
    static std::vector<std::unique_ptr<GameObject>>* Siblings(GameObject* go);
    // The parent's rect offset at which anchoredPosition (0, 0) sits, in parent space.
    Vec2 AnchorReference() const;
    Rect ParentRect() const;

    Vec3 localPosition_;  // for a rect transform only z is read; x and y come from anchoredPosition_
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};
    bool isRect_ = false;
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
};

}  // namespace engine
