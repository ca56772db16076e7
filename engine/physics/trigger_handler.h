#pragma once

namespace engine {

class Collider2D;

// Mixed into a component that wants to hear about overlaps of colliders on its object (or,
// for a body, of the colliders attached to it). `other` is the collider on the other side; it
// is valid for the call only, so keep it as a Ref if it is needed later.
class TriggerHandler {
public:
    virtual ~TriggerHandler() = default;
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
};

}  // namespace engine
