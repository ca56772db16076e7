/*
 * Describes the test components to the engine's reflection, with their fields, methods and
 * required references, and registers each type. It also gives SceneProbe its lifecycle methods,
 * which append a verb and the object's path to one shared list that tests read back.
 */
#include "scene_probe.h"

namespace scene_test {

// countAtAwake, peerAtAwake, hits, added and pointed are not described; they hold what happened to
// the probe.
void SceneProbe::Describe(engine::TypeInfo<SceneProbe>& t) {
    t.Base<engine::Script>();
    t.Field("flag", &SceneProbe::flag);
    t.Field("count", &SceneProbe::count);
    t.Field("speed", &SceneProbe::speed);
    t.Field("label", &SceneProbe::label);
    t.Field("offset", &SceneProbe::offset);
    t.Field("axis", &SceneProbe::axis);
    t.Field("tint", &SceneProbe::tint);
    t.Field("mood", &SceneProbe::mood);
    t.Field("other", &SceneProbe::other);
    t.Field("peer", &SceneProbe::peer);
    t.Field("spot", &SceneProbe::spot);
    t.Field("sprite", &SceneProbe::sprite);
    t.Field("clip", &SceneProbe::clip);
    t.Field("prefab", &SceneProbe::prefab);
    t.Field("clicked", &SceneProbe::clicked);
    t.Field("picked", &SceneProbe::picked);
    t.Field("friends", &SceneProbe::friends);
    t.Field("numbers", &SceneProbe::numbers);
    t.Method("Hit", &SceneProbe::Hit);
    t.Method("Add", &SceneProbe::Add);
    t.Method("Point", &SceneProbe::Point);  // names its own type while it is being described
}
ENGINE_REGISTER(SceneProbe)

void SceneSealed::Describe(engine::TypeInfo<SceneSealed>& t) {
    t.Base<engine::Component>();
}
ENGINE_REGISTER(SceneSealed)

void SceneNeedy::Describe(engine::TypeInfo<SceneNeedy>& t) {
    t.Required("stove", &SceneNeedy::stove);
    t.Required("frames", &SceneNeedy::frames);
    t.Field("spare", &SceneNeedy::spare);
}
ENGINE_REGISTER(SceneNeedy)

void SceneNeedier::Describe(engine::TypeInfo<SceneNeedier>& t) {
    t.Base<SceneNeedy>();
    // Tightens an inherited field for this type alone: SceneNeedy describes `spare` as an ordinary
    // one.
    t.Require("spare");
}
ENGINE_REGISTER(SceneNeedier)

std::vector<std::string>& SceneProbe::Events() {
    // Lives until the process ends, so entries pile up across tests unless a test clears them.
    static std::vector<std::string> events;
    return events;
}

void SceneProbe::Awake() {
    // Copied now, so later changes to count or peer cannot disguise what Awake saw.
    countAtAwake = count;
    peerAtAwake = peer.get();
    Events().push_back("awake " + gameObject()->Path());
}

void SceneProbe::Update() {
    Events().push_back("update " + gameObject()->Path());
}

void SceneProbe::OnDestroy() {
    Events().push_back("destroy " + gameObject()->Path());
}

}  // namespace scene_test
