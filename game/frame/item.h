#pragma once

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/script.h"
#include "engine/physics/trigger_handler.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {
class GameObject;
class Rigidbody2D;
class TweenSequence;
class Transform;
}  // namespace engine

namespace game {

// A prop the player picks up: lifted above the scene while held, follows the finger, goes back
// on release. It decides nothing itself; it tells what happens to whoever listens to its events
// and lets them choose. At rest it may play a small idle animation that invites a child to pick
// it up.
class Item : public engine::Script,
             public engine::PointerDownHandler,
             public engine::DragHandler,
             public engine::PointerUpHandler,
             public engine::TriggerHandler {
    ENGINE_COMPONENT(Item)

public:
    enum class AnimationType { Scale = 0, Bounce = 1, Wave = 2, None = 3 };

    // The highest a dragged item may go, as a share of the screen height.
    static constexpr float kMaxDragHeight = 0.78f;

    std::vector<std::string> itemsToInteractWith;
    engine::Vec3 holdPositionOffset;  // screen pixels; z unused
    engine::Vec3 holdRotation;
    bool useDefaultRotation = true;
    engine::Vec3 holdScale{1, 1, 1};
    bool useDefaultScale = true;
    engine::Sprite holdSprite;
    engine::Vec3 startPosition;
    engine::Vec3 startRotation;
    engine::Vec3 startScale{1, 1, 1};
    engine::Sprite origionalSprite;
    bool canDrag = true;
    bool canAnimate = false;
    bool randomAnimationTime = false;
    AnimationType animType = AnimationType::Scale;

    // What happens to it, told to the listeners of each event; a listener added with an owner
    // is unheard once the owner is gone. An event nobody listens to goes instead, by its name
    // in quotes, to the scene manager ("SceneManager", or the one SetSceneManager gave).
    engine::Event<Item*> picked;    // "SetSelectedItem": pressed while it may be dragged, once lifted
    engine::Event<Item*> moved;     // each step of the finger that carries it
    engine::Event<Item*> released;  // "ItemReleased": let go after a pick-up, once it is put back
    // "ItemOnTriggerEnter", "ItemOnTriggerExit": began or stopped overlapping a listed object.
    engine::Event<Item*, engine::GameObject*> entered;
    engine::Event<Item*, engine::GameObject*> left;
    // Let go while it overlaps a listed object, before it is put back.
    engine::Event<Item*, engine::GameObject*> dropped;

private:
    engine::Ref<engine::Transform> startParent;
    int siblingIndex = 0;
    engine::Ref<engine::Rigidbody2D> rigidBody;
    engine::Ref<engine::GameObject> shadow;

public:
    bool isHoldingItem = false;

private:
    bool canResetPosOnPointerUp = true;
    engine::Ref<engine::GameObject> sceneManager;

public:
    void SetSceneManager(engine::GameObject* _sceneManager);
    void EnableDrag(bool flag);
    void DoAnimate(bool flag);
    void SetResetPosOnPointerUp(bool flag);
    void Reset();
    void ResetStartPosition();
    void ResetSprite();
    void ResetParent();
    void ResetParent(engine::Transform* _parent, int _siblingIndex);
    void ResetOriginalSprite(const engine::Sprite& spr);
    void ResetOriginalSprite();

    engine::GameObject* sceneManagerObject() const;
    // The kinematic body of the hold; null at rest.
    engine::Rigidbody2D* body() const;
    engine::GameObject* shadowObject() const;
    bool resetsPosOnPointerUp() const { return canResetPosOnPointerUp; }

    void Awake() override;
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

private:
    void Animate();
    void Squash(engine::TweenSequence& seq, float s, bool reverse);
    void ShowSprite(const engine::Sprite& sprite);
    void ShowShadow();
    void Tell(const engine::Event<Item*>& event, const char* message);
    void Tell(const engine::Event<Item*, engine::GameObject*>& event, const char* message,
              engine::GameObject* other);
    void SendByName(const char* message, engine::Object* arg);
    // The listed object it overlaps now, the last it came over; null when none.
    engine::GameObject* Over() const;
    bool IsTarget(const engine::GameObject* go) const;
    // A target this item's collider overlaps as it is, other than one it rests inside of (`home`
    // and its parents); null when none.
    engine::GameObject* TargetTouched(const engine::Transform* home) const;

    // Where the shadow rests, so that an idle bounce cut short by a pick-up does not leave it adrift.
    engine::Vec3 shadowRestPosition_;
    engine::Vec3 shadowRestScale_{1, 1, 1};
    // The listed objects it overlaps while held, in the order it came over them.
    std::vector<engine::Ref<engine::GameObject>> over_;
};

}  // namespace game
