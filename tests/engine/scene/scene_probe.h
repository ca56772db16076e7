#pragma once

#include <string>
#include <vector>

#include "engine/reflect/type_info.h"

namespace scene_test {

enum class Mood { Calm, Happy, Angry };

// A component with a field of every kind; it records its lifecycle in one shared log.
class SceneProbe : public engine::Script {
    ENGINE_COMPONENT(SceneProbe)

public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    engine::Vec2 offset;
    engine::Vec3 axis;
    engine::Color tint;
    Mood mood = Mood::Calm;
    engine::Ref<engine::GameObject> other;
    engine::Ref<SceneProbe> peer;
    engine::Ref<engine::Transform> spot;
    engine::Sprite sprite;
    engine::AudioClip clip;
    engine::Template prefab;
    engine::Event<> clicked;
    engine::Event<int> picked;
    std::vector<engine::Ref<SceneProbe>> friends;
    std::vector<int> numbers;

    // What Awake saw: fields are all set before any object wakes.
    int countAtAwake = -1;
    SceneProbe* peerAtAwake = nullptr;
    int hits = 0;
    int added = 0;
    SceneProbe* pointed = nullptr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Hit() { ++hits; }
    void Add(int n) { added += n; }
    void Point(SceneProbe* p) { pointed = p; }

    // "awake Canvas/Stove", "update Hall", "destroy Hall", in the order they happened.
    static std::vector<std::string>& Events();
};

// Has no default constructor, so it cannot be created from a file or copied.
class SceneSealed : public engine::Component {
    ENGINE_COMPONENT(SceneSealed)

public:
    explicit SceneSealed(int) {}
};

// Cannot work without its stove and frames; `spare` is needed only by SceneNeedier.
class SceneNeedy : public engine::Script {
    ENGINE_COMPONENT(SceneNeedy)

public:
    engine::Ref<engine::GameObject> stove;
    std::vector<engine::Sprite> frames;
    engine::Ref<engine::GameObject> spare;
};

class SceneNeedier : public SceneNeedy {
    ENGINE_COMPONENT(SceneNeedier)
};

}  // namespace scene_test

ENGINE_ENUM_NAMES(scene_test::Mood, "Calm", "Happy", "Angry")
