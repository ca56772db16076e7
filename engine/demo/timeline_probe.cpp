/*
 * Runs a fixed timeline started in Awake: a one-time call, a repeating call, and a routine that
 * cancels the repeat and then loads the next scene.
 */
#include "engine/demo/timeline_probe.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/scene_manager.h"

namespace engine {

void TimelineProbe::Describe(TypeInfo<TimelineProbe>& t) {
    t.Base<Script>();
    t.Field("bell", &TimelineProbe::bell);
    t.Field("lamp", &TimelineProbe::lamp);
    t.Field("nextScene", &TimelineProbe::nextScene);
    t.Field("ticks", &TimelineProbe::ticks);
    // Awake and Run use these names as strings, so a rename must change both.
    t.Method("Ring", &TimelineProbe::Ring);
    t.Method("Tick", &TimelineProbe::Tick);
}
ENGINE_REGISTER(TimelineProbe)

void TimelineProbe::Awake() {
    Invoke("Ring", 0.5f);
    InvokeRepeating("Tick", 0.25f, 0.25f);
    StartCoroutine(Run());
}

void TimelineProbe::Ring() {
    if (bell) bell->SetActive(true);
}

void TimelineProbe::Tick() {
    ++ticks;
}

Routine TimelineProbe::Run() {
    co_await Wait(1.0f);
    CancelInvoke("Tick");
    if (lamp) lamp->SetActive(true);
    co_await Wait(0.5f);
    // Comes before the load because replacing the active scene destroys what is still in it.
    DontDestroyOnLoad(gameObject());
    SceneManager::LoadScene(nextScene);
}

}  // namespace engine
