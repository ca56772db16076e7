/*
 * Carries a draggable prop through its cycle: Awake records the rest pose, a press moves the
 * object under the hierarchy's root and gives it a kinematic body, drags position it, and the
 * release restores it from the recorded values. Trigger callbacks keep a list of overlapped
 * targets, which the release reads to find what the item was dropped on. Notifications mostly pass
 * through Tell, which picks either an event's listeners or a message to the scene manager. Between
 * holds Animate plays tweens and schedules itself again, so a pick-up has to cancel both the
 * tweens and the pending call.
 */
#include "game/frame/item.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/screen.h"
#include "engine/reflect/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

// Must stand before Describe, which registers animType: a specialization has to be declared before
// its first use. The names follow the enumerators' values, 0 to 3.
template <>
struct engine::EnumNames<game::Item::AnimationType> {
    static const engine::EnumInfo& Info() {
        static const engine::EnumInfo info =
            engine::MakeEnumInfo("Item.AnimationType", {"Scale", "Bounce", "Wave", "None"});
        return info;
    }
};

namespace game {

using engine::GameObject;
using engine::Sprite;
using engine::Transform;
using engine::Tween;
using engine::TweenSequence;
using engine::Vec3;

void Item::Describe(engine::TypeInfo<Item>& t) {
    t.Base<engine::Script>();
    t.Field("itemsToInteractWith", &Item::itemsToInteractWith);
    t.Field("holdPositionOffset", &Item::holdPositionOffset);
    t.Field("holdRotation", &Item::holdRotation);
    t.Field("useDefaultRotation", &Item::useDefaultRotation);
    t.Field("holdScale", &Item::holdScale);
    t.Field("useDefaultScale", &Item::useDefaultScale);
    t.Field("holdSprite", &Item::holdSprite);
    t.Field("startPosition", &Item::startPosition);
    t.Field("startRotation", &Item::startRotation);
    t.Field("startScale", &Item::startScale);
    t.Field("origionalSprite", &Item::origionalSprite);
    t.Field("canDrag", &Item::canDrag);
    t.Field("canAnimate", &Item::canAnimate);
    t.Field("randomAnimationTime", &Item::randomAnimationTime);
    t.Field("animType", &Item::animType);
    t.Field("startParent", &Item::startParent);
    t.Field("siblingIndex", &Item::siblingIndex);
    t.Field("rigidBody", &Item::rigidBody);
    t.Field("shadow", &Item::shadow);
    t.Field("isHoldingItem", &Item::isHoldingItem);
    t.Field("canResetPosOnPointerUp", &Item::canResetPosOnPointerUp);
    t.Field("sceneManager", &Item::sceneManager);

    // Controllers send these by name to a prop's object.
    t.Method("EnableDrag", &Item::EnableDrag);
    t.Method("Reset", &Item::Reset);
    t.Method("ResetStartPosition", &Item::ResetStartPosition);
    t.Method("DoAnimate", &Item::DoAnimate);
    t.Method("SetResetPosOnPointerUp", &Item::SetResetPosOnPointerUp);
    t.Method("SetSceneManager", &Item::SetSceneManager);
    t.Method("ResetSprite", &Item::ResetSprite);
    // ResetParent and ResetOriginalSprite are overloaded, so the cast is needed to pick the
    // version without arguments.
    t.Method("ResetParent", static_cast<void (Item::*)()>(&Item::ResetParent));
    t.Method("ResetOriginalSprite", static_cast<void (Item::*)()>(&Item::ResetOriginalSprite));
    // The idle animation reschedules itself by this name.
    t.Method("Animate", &Item::Animate);
}
ENGINE_REGISTER(Item)

void Item::Awake() {
    sceneManager = GameObject::Find("SceneManager");
    Transform* shadowT = transform()->Find("Shadow");
    shadow = shadowT ? shadowT->gameObject() : nullptr;
    if (shadowT) {
        shadowRestPosition_ = shadowT->localPosition();
        shadowRestScale_ = shadowT->localScale();
    }
    // The rest pose is taken from the object as placed, replacing whatever the start fields held
    // before. It has to be read before Animate below starts tweens that change scale and position.
    const engine::Vec2 anchored = transform()->anchoredPosition();
    startPosition = {anchored.x, anchored.y, 0};
    startRotation = transform()->localEulerAngles();
    startScale = transform()->localScale();
    if (auto* image = gameObject()->GetComponent<engine::Image>()) origionalSprite = image->sprite;
    if (canAnimate && canDrag) Animate();
}

GameObject* Item::sceneManagerObject() const {
    return sceneManager.get();
}
engine::Rigidbody2D* Item::body() const {
    return rigidBody.get();
}
GameObject* Item::shadowObject() const {
    return shadow.get();
}

// Awake assigns this reference too, so a receiver given before Awake runs is replaced by the one
// found by name.
void Item::SetSceneManager(GameObject* _sceneManager) {
    sceneManager = _sceneManager;
}

// An unchanged flag returns early, so repeating EnableDrag(true) does not start a second round of
// the idle animation. Switching off drops the scheduled Animate call but leaves tweens already
// running to finish.
void Item::EnableDrag(bool flag) {
    if (flag == canDrag) return;
    canDrag = flag;
    // A change in mid-hold ends the hold: OnDrag then ignores the finger, and OnPointerUp only
    // removes the body.
    isHoldingItem = false;
    if (canAnimate && flag) {
        Animate();
    } else {
        CancelInvoke("Animate");
    }
}

void Item::DoAnimate(bool flag) {
    canAnimate = flag;
    if (flag) {
        Animate();
    } else {
        CancelInvoke("Animate");
    }
}

void Item::SetResetPosOnPointerUp(bool flag) {
    canResetPosOnPointerUp = flag;
}

void Item::Reset() {
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody2D>()) engine::Destroy(body);
    // The parent comes first because the anchored position set next is relative to it.
    ResetParent();
    transform()->SetAnchoredPosition({startPosition.x, startPosition.y});
    transform()->SetLocalEulerAngles(startRotation);
    transform()->SetLocalScale(startScale);
    ShowShadow();
    ShowSprite(origionalSprite);
}

void Item::ResetStartPosition() {
    const engine::Vec2 anchored = transform()->anchoredPosition();
    startPosition = {anchored.x, anchored.y, 0};
}

void Item::ResetSprite() {
    ShowSprite(origionalSprite);
}

void Item::ResetParent() {
    // Before the first pick-up there is no parent to go back to; the scene root is never one.
    Transform* parent = startParent.get();
    if (!parent) return;
    transform()->SetParent(parent, true);
    transform()->SetSiblingIndex(siblingIndex);
}

// Only records the place; nothing moves until ResetParent() or a release uses it. Called during a
// hold, it changes where the item returns to, while the next pick-up overwrites both values.
void Item::ResetParent(Transform* _parent, int _siblingIndex) {
    startParent = _parent;
    siblingIndex = _siblingIndex;
}

// With a holdSprite set, the picture on screen is left alone, since it may be the held one; the
// new rest sprite then appears at the next release, Reset or ResetSprite.
void Item::ResetOriginalSprite(const Sprite& spr) {
    origionalSprite = spr;
    if (!holdSprite) ShowSprite(origionalSprite);
}

void Item::ResetOriginalSprite() {
    if (auto* image = gameObject()->GetComponent<engine::Image>()) origionalSprite = image->sprite;
    if (!holdSprite) ShowSprite(origionalSprite);
}

void Item::OnPointerDown(const engine::PointerEventData&) {
    if (!canDrag) return;
    isHoldingItem = true;
    Transform* t = transform();
    // Parent and index are saved before the move to the root below, which changes both; the
    // release needs them to restore the drawing order among the siblings.
    startParent = t->parent();
    siblingIndex = t->GetSiblingIndex();

    // Drawn above everything but the root's last child (the scene's overlay).
    Transform* root = t->root();
    if (root != t) {
        t->SetParent(root, true);
        // The count already includes the item. With 5 children the last index is 4, so the item
        // goes to 3, just under the overlay.
        t->SetSiblingIndex(root->childCount() - 2);
    }
    if (!useDefaultRotation) t->SetLocalEulerAngles(holdRotation);
    t->SetLocalScale(useDefaultScale ? startScale : holdScale);
    if (holdSprite) ShowSprite(holdSprite);

    // Overlaps are reported only while a body is involved, so the item has one only while held.
    if (auto* body = gameObject()->AddComponent<engine::Rigidbody2D>()) {
        body->bodyType = engine::RigidbodyType2D::Kinematic;
        rigidBody = body;
    }
    if (GameObject* s = shadow.get()) {
        Tween::Cancel(s);
        s->SetActive(false);
    }
    // The body's first overlaps are reported this frame: a target already under the item
    // would take it on a mere touch, before the child has carried it anywhere.
    if (GameObject* target = TargetTouched(startParent.get()))
        engine::Log::Error(engine::Str(startParent ? startParent->gameObject()->Path() + "/" : "",
                                       gameObject()->name(), ": rests on ", target->Path(),
                                       ", where it is meant to be carried; a touch drops it there"));
    // Discards entries left from an earlier hold, such as one ended by EnableDrag(false), where
    // OnPointerUp returns before its own clear.
    over_.clear();
    Tell(picked, "SetSelectedItem");
    // Cancelling after Tell also stops an animation that a listener started while being told, for
    // instance through DoAnimate(true).
    Tween::Cancel(gameObject());
    CancelInvoke("Animate");
}

void Item::OnDrag(const engine::PointerEventData& data) {
    if (!canDrag || !isHoldingItem) return;
    const float x = data.position.x + holdPositionOffset.x;
    // The offset is added before the cap, so the limit applies to the item and not to the finger.
    // On a screen 1000 high, a finger at 750 with an offset of 100 gives 850, held down to 780.
    const float y =
        std::min(data.position.y + holdPositionOffset.y, kMaxDragHeight * engine::Screen::height());
    // On the canvas plane, where the UI lives.
    const float z = engine::Camera::kZ + engine::Camera::kCanvasDistance;
    transform()->SetPosition(engine::Camera::ScreenToWorldPoint({x, y}, z));
    moved.Invoke(this);
}

void Item::OnPointerUp(const engine::PointerEventData&) {
    // Done before the checks below, so the body also goes when dragging was switched off during
    // the hold.
    if (engine::Rigidbody2D* body = rigidBody.get()) engine::Destroy(body);
    rigidBody = nullptr;
    if (!canDrag || !isHoldingItem) return;

    // Cleared before dropped is invoked, so its listeners see an item that is no longer held. The
    // target is likewise read before the list is emptied.
    isHoldingItem = false;
    GameObject* target = Over();
    over_.clear();
    if (target) dropped.Invoke(this, target);
    // A listener may have taken it out of play where it was let go.
    if (!canDrag) return;
    Transform* t = transform();
    if (Transform* parent = startParent.get()) t->SetParent(parent, true);
    if (canResetPosOnPointerUp) t->SetAnchoredPosition({startPosition.x, startPosition.y});
    t->SetLocalEulerAngles(startRotation);
    t->SetLocalScale(startScale);
    // The index counts among the children of the restored parent, so it is set after SetParent.
    t->SetSiblingIndex(siblingIndex);
    ShowShadow();
    ShowSprite(origionalSprite);
    Tell(released, "ItemReleased");
    if (canAnimate) Animate();
}

void Item::OnTriggerEnter2D(engine::Collider2D* other) {
    GameObject* go = other ? other->gameObject() : nullptr;
    if (!go || !IsTarget(go)) return;
    over_.emplace_back(go);
    Tell(entered, "ItemOnTriggerEnter", go);
}

void Item::OnTriggerExit2D(engine::Collider2D* other) {
    GameObject* go = other ? other->gameObject() : nullptr;
    if (!go || !IsTarget(go)) return;
    // Removes every entry for this object, so repeated enters leave none behind for Over to find.
    std::erase_if(over_, [go](const engine::Ref<GameObject>& o) { return o.get() == go; });
    Tell(left, "ItemOnTriggerExit", go);
}

// Searches from the newest entry back and skips objects that are gone: after a bowl and then a
// pan, the pan is the answer, or the bowl if the pan was destroyed.
GameObject* Item::Over() const {
    for (auto it = over_.rbegin(); it != over_.rend(); ++it)
        if (GameObject* go = it->get()) return go;
    return nullptr;
}

// The caller passes the parent from before the lift as `home`, because by now the item hangs under
// the root and its own parent no longer tells where it rested. The search covers enabled colliders
// in the whole hierarchy, and the result only feeds a log message.
engine::GameObject* Item::TargetTouched(const Transform* home) const {
    auto* own = gameObject()->GetComponent<engine::Collider2D>();
    if (!own || !own->enabled()) return nullptr;
    for (engine::Collider2D* c :
         transform()->root()->gameObject()->GetComponentsInChildren<engine::Collider2D>()) {
        GameObject* go = c->gameObject();
        if (c == own || !c->enabled() || !IsTarget(go)) continue;
        // A spoon resting in its bowl is meant to be there, not carried there.
        bool inside = false;
        for (const Transform* t = home; t && !inside; t = t->parent()) inside = t == go->transform();
        if (!inside && own->Overlaps(*c)) return go;
    }
    return nullptr;
}

// Compares whole object names, so objects sharing a listed name all count. With an empty list
// nothing is a target and dropped is not raised.
bool Item::IsTarget(const GameObject* go) const {
    return std::find(itemsToInteractWith.begin(), itemsToInteractWith.end(), go->name()) !=
           itemsToInteractWith.end();
}

// Uses one route or the other: as soon as the event has a listener, the scene manager gets no
// message.
void Item::Tell(const engine::Event<Item*>& event, const char* message) {
    if (event.Heard()) {
        event.Invoke(this);
    } else {
        SendByName(message, this);
    }
}

// The two routes carry different data: listeners receive the item and the other object, the
// message only the other object.
void Item::Tell(const engine::Event<Item*, GameObject*>& event, const char* message, GameObject* other) {
    if (event.Heard()) {
        event.Invoke(this, other);
    } else {
        SendByName(message, other);
    }
}

// Without a living scene manager the message is dropped silently.
void Item::SendByName(const char* message, engine::Object* arg) {
    if (GameObject* receiver = sceneManager.get()) receiver->SendMessage(message, engine::Value(arg));
}

void Item::Squash(TweenSequence& seq, float s, bool reverse) {
    GameObject* go = gameObject();
    const Vec3 wide{s + 0.1f, s - 0.1f, 0}, tall{s - 0.1f, s + 0.1f, 0};
    seq.Append(Tween::Scale(go, reverse ? tall : wide, 0.125f));
    seq.Append(Tween::Scale(go, reverse ? wide : tall, 0.125f));
    seq.AppendInterval(0.1f);
    seq.Append(Tween::Scale(go, {s, s, 0}, 0.15f));
}

void Item::Animate() {
    // Returning here schedules nothing, so the cycle ends and a later change of animType needs a
    // new call to Animate.
    if (animType == AnimationType::None) return;
    GameObject* go = gameObject();
    GameObject* shadowGo = shadow.get();
    // Scale and height are read afresh each round and serve as the values to return to, so a round
    // must begin with the item at rest; begun in mid-hop, it would take that height as the ground.
    const float s = transform()->localScale().x;
    const float y0 = transform()->localPosition().y;
    float c = 0;

    TweenSequence a = Tween::Sequence(go);
    a.AppendInterval(1);
    Squash(a, s, false);

    switch (animType) {
        case AnimationType::Scale:
            c = a.Duration();
            break;
        case AnimationType::Bounce: {
            // Starts at 1.5 s, just as the hop below lands (1.1 + 0.15 + 0.1 + 0.15), so the item
            // squashes on touching down.
            Squash(a, s, false);
            c = a.Duration();
            // The hop; the shadow stays on the ground and shrinks as the item rises.
            TweenSequence b = Tween::Sequence(go);
            b.AppendInterval(1.1f);
            if (shadowGo) {
                // The shadow is the item's child and is carried up by the hop; moving it down 40
                // offsets most of the 50 the item rises.
                b.Append(Tween::MoveBy(shadowGo, {0, -40, 0}, 0.15f));
                b.Join(Tween::Scale(shadowGo, {0.8f, 0.8f, 0}, 0.15f));
                b.Join(Tween::MoveLocalY(go, y0 + 50, 0.15f));
            } else {
                b.Append(Tween::MoveLocalY(go, y0 + 50, 0.15f));
            }
            b.AppendInterval(0.1f);
            if (shadowGo) {
                b.Append(Tween::MoveBy(shadowGo, {0, 40, 0}, 0.15f));
                b.Join(Tween::Scale(shadowGo, {1, 1, 0}, 0.1f));
                b.Join(Tween::MoveLocalY(go, y0, 0.15f));
            } else {
                b.Append(Tween::MoveLocalY(go, y0, 0.15f));
            }
            b.AppendInterval(0.2f);
            break;
        }
        // Three sequences run side by side, each on its own property: `a` scales, `b` lifts and
        // lowers, `rock` rotates.
        case AnimationType::Wave: {
            a.AppendInterval(1.2f);
            Squash(a, s, true);
            // The callbacks run seconds later, when the shadow may be gone, so they hold a Ref and
            // check it instead of keeping the raw pointer.
            engine::Ref<GameObject> shadowRef(shadowGo);
            TweenSequence b = Tween::Sequence(go);
            b.AppendInterval(1.1f);
            b.AppendCallback([shadowRef] {
                if (GameObject* sh = shadowRef.get()) sh->SetActive(false);
            });
            b.Append(Tween::MoveLocalY(go, y0 + 40, 0.1f));
            b.AppendInterval(1.6f);
            b.Append(Tween::MoveLocalY(go, y0, 0.1f));
            b.AppendCallback([shadowRef] {
                if (GameObject* sh = shadowRef.get()) sh->SetActive(true);
            });
            TweenSequence rock = Tween::Sequence(go);
            // Rocking lasts from 1.375 s to 2.575 s (eight turns of 0.15 s), inside the time the
            // item is up, 1.2 s to 2.8 s, and ends upright at angle 0.
            rock.AppendInterval(1.375f);
            for (float angle : {15.f, 0.f, -15.f, 0.f, 15.f, 0.f, -15.f, 0.f})
                rock.Append(Tween::RotateZ(go, angle, 0.15f));
            c = b.Duration() + 2;
            break;
        }
        case AnimationType::None:
            break;
    }
    if (randomAnimationTime) c = engine::Random::Range(c, c + 2);
    // The delay must outlast the sequences, or the next round would read a scale and height still
    // in motion. Scale gives 1.5 + 1 = 2.5 s, Bounce 2 + 1 = 3 s, Wave 4.9 + 1 = 5.9 s; the random
    // option adds up to 2 s more.
    Invoke("Animate", c + 1);
}

void Item::ShowSprite(const Sprite& sprite) {
    // A prop placed with its picture on "Image" alone has no rest sprite of its own; showing
    // "none" would blank that picture into a white box on its first return home.
    if (!sprite) return;
    if (auto* image = gameObject()->GetComponent<engine::Image>()) {
        image->sprite = sprite;
        image->SetNativeSize();
    }
    // The child "Image" is updated only for items that have a shadow; others show their picture on
    // their own Image component.
    if (!shadow) return;
    if (Transform* child = transform()->Find("Image")) {
        if (auto* image = child->gameObject()->GetComponent<engine::Image>()) {
            image->sprite = sprite;
            image->SetNativeSize();
        }
    }
}

// Puts back place and size as well as visibility, since a pick-up can cancel the shadow's tweens
// halfway or leave it hidden in mid-wave.
void Item::ShowShadow() {
    GameObject* s = shadow.get();
    if (!s) return;
    s->transform()->SetLocalPosition(shadowRestPosition_);
    s->transform()->SetLocalScale(shadowRestScale_);
    s->SetActive(true);
}

}  // namespace game
