#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {

struct Coroutine {
    long id = 0;
    explicit operator bool() const { return id != 0; }
};

// Base of the game's components: delayed and repeating calls by name and timed routines.
// Calls by name go to operations the type registers; an unknown name is logged as an error.
class Script : public Component {
    ENGINE_COMPONENT(Script)

public:
    // Delayed and repeating calls run on scaled time, go on while the object is inactive
    // and end when it is destroyed.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float period);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;

    // Runs the routine at once up to its first wait. Routines stop when the object is
    // deactivated or destroyed.
    Coroutine StartCoroutine(Routine routine);
    // Starts a registered operation that returns a Routine.
    Coroutine StartCoroutine(const std::string& method);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();
};

}  // namespace engine
