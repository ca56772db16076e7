#include "engine/core/world.h"

#include <algorithm>
#include <map>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/script.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

struct WorldState {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> survivors;
    Scene* buildTarget = nullptr;
    Scheduler scheduler;
    std::vector<RefBase> destroyQueue;
    std::vector<std::function<void()>> endActions;
    std::map<FramePhase, std::vector<std::function<void()>>> hooks;
    std::vector<std::function<void()>> resetHooks;
    // The live components in hierarchy order, kept until the tree or a live flag changes.
    // Shared, so a walk keeps its list while a hook makes the next one.
    std::shared_ptr<const std::vector<RefBase>> live;
    // Components that came alive without having started: while none, the frame skips the
    // walks that look for them.
    long unstarted = 0;
};

WorldState& S() {
    static WorldState s;
    return s;
}

std::unique_ptr<Scene> LoadedScene(const std::string& name, int index) {
    return std::make_unique<Scene>(name, index);
}

void RunHooks(FramePhase phase) {
    auto it = S().hooks.find(phase);
    if (it == S().hooks.end()) return;
    for (size_t i = 0; i < it->second.size(); ++i) it->second[i]();
}

// Every component of the loaded scenes in hierarchy order, active scene first.
std::shared_ptr<const std::vector<RefBase>> LiveComponents() {
    if (S().live) return S().live;
    auto out = std::make_shared<std::vector<RefBase>>();
    out->reserve(256);
    World::ForEachRoot([&](GameObject* root) {
        root->Visit(false, [&](const GameObject* go) {
            // A transform has no hooks of its own: the frame need not visit it.
            for (const auto& c : go->components())
                if (c->isActiveAndEnabled() && c.get() != go->transform()) out->emplace_back(c.get());
            return true;
        });
        return true;
    });
    S().live = out;
    return out;
}

// Hooks may destroy, add or move objects while a list is walked; walking a snapshot of
// weak references neither skips nor revisits anyone, nor touches what is gone.
template <typename T>
std::vector<RefBase> Snapshot(const std::vector<std::unique_ptr<T>>& list) {
    std::vector<RefBase> out;
    out.reserve(list.size());
    for (const auto& p : list) out.emplace_back(p.get());
    return out;
}

}  // namespace

namespace {
bool gPaused = false;
std::vector<std::function<void(bool)>>& PauseHooks() {
    static std::vector<std::function<void(bool)>> hooks;
    return hooks;
}
}  // namespace

void World::Reset() {
    gPaused = false;
    WorldState& s = S();
    if (s.active) TeardownScene(s.active.get());
    if (s.survivors) TeardownScene(s.survivors.get());
    // Routine frames go before the objects they belong to.
    s.scheduler.Clear();
    s.active.reset();
    s.survivors.reset();
    s.destroyQueue.clear();
    s.endActions.clear();
    s.buildTarget = nullptr;
    s.live.reset();
    s.unstarted = 0;
    Time::Reset();
    for (auto& hook : s.resetHooks) hook();
    s.active = LoadedScene("", -1);
    s.active->loaded_ = true;
    s.survivors = LoadedScene("DontDestroyOnLoad", -1);
    s.survivors->loaded_ = true;
}

Scene* World::activeScene() {
    if (!S().active) Reset();
    return S().active.get();
}

Scene* World::survivors() {
    if (!S().survivors) Reset();
    return S().survivors.get();
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    GameObject* root = go->transform()->root()->gameObject();
    Scene* from = root->scene_;
    Scene* to = survivors();
    if (from == to || !from) return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [&](const auto& p) { return p.get() == root; });
    if (it == from->roots_.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->roots_.erase(it);
    root->scene_ = to;
    to->roots_.push_back(std::move(owned));
    // Moving from a staging scene to a loaded one wakes it.
    Sync(root);
}

std::unique_ptr<Scene> World::NewStagingScene(const std::string& name, int buildIndex) {
    return std::make_unique<Scene>(name, buildIndex);
}

void World::ShowScene(std::unique_ptr<Scene> scene) {
    WorldState& s = S();
    if (s.active) TeardownScene(s.active.get());
    s.active = std::move(scene);
    s.active->loaded_ = true;
    HierarchyChanged();
    for (const RefBase& r : Snapshot(s.active->roots_))
        if (auto* go = static_cast<GameObject*>(r.Raw())) Sync(go);
}

GameObject* World::Adopt(std::unique_ptr<Scene>& staging, GameObject* root, Transform* parent) {
    auto& roots = staging->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == root; });
    if (it == roots.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots.erase(it);
    if (parent) {
        root->scene_ = nullptr;
        root->parent_ = parent->gameObject();
        parent->gameObject()->children_.push_back(std::move(owned));
    } else {
        Scene* target = activeScene();
        root->scene_ = target;
        target->roots_.push_back(std::move(owned));
    }
    for (const auto& c : root->components()) c->OnTransformParentChanged();
    Sync(root);
    return root;
}

void World::DiscardStaging(std::unique_ptr<Scene> staging) {
    // Nothing in a staging scene ever woke, so there is nobody to tell.
    staging.reset();
}

Scene* World::creationScene() { return S().buildTarget ? S().buildTarget : activeScene(); }

World::BuildInto::BuildInto(Scene* staging) : previous_(S().buildTarget) { S().buildTarget = staging; }
World::BuildInto::~BuildInto() { S().buildTarget = previous_; }

void World::Destroy(Object* obj) {
    if (!obj || obj->destroying_) return;
    if (auto* t = dynamic_cast<Transform*>(obj)) {
        Log::Error(Str("\"", t->gameObject()->Path(), "\": a Transform cannot be destroyed; destroy its object"));
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // A destroyed object's components, and those below it, stop being found at once.
        MarkDestroying(go);
    } else {
        obj->destroying_ = true;
    }
    S().destroyQueue.emplace_back(obj);
}

void World::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* t = dynamic_cast<Transform*>(obj)) {
        Log::Error(Str("\"", t->gameObject()->Path(), "\": a Transform cannot be destroyed; destroy its object"));
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        DestroyNow(c);
    }
}

Scheduler& World::scheduler() { return S().scheduler; }

void World::AddPhaseHook(FramePhase phase, std::function<void()> hook) { S().hooks[phase].push_back(std::move(hook)); }
void World::AddResetHook(std::function<void()> hook) { S().resetHooks.push_back(std::move(hook)); }
void World::AtEndOfFrame(std::function<void()> action) { S().endActions.push_back(std::move(action)); }

void World::Step(double step) {
    activeScene();
    Time::Advance(step);
    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::Physics);
    RunStarts();
    RunUpdates(false);
    RunStarts();
    S().scheduler.Tick();
    RunHooks(FramePhase::Tweens);
    RunUpdates(true);
    RunHooks(FramePhase::Render);
    S().scheduler.TickEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    FlushDestroys();
    while (!S().endActions.empty()) {
        auto actions = std::move(S().endActions);
        S().endActions.clear();
        for (auto& a : actions) a();
        FlushDestroys();
    }
}

bool World::paused() { return gPaused; }

void World::AddPauseHook(std::function<void(bool)> hook) { PauseHooks().push_back(std::move(hook)); }

void World::SetPaused(bool paused) {
    if (paused == gPaused) return;
    gPaused = paused;
    const auto live = LiveComponents();
    for (const RefBase& r : *live)
        if (auto* c = dynamic_cast<Component*>(r.Raw()); c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    for (auto& hook : PauseHooks()) hook(paused);
}

void World::ForEachRoot(const std::function<bool(GameObject*)>& fn) {
    for (Scene* scene : {activeScene(), survivors()}) {
        for (size_t i = 0; i < scene->roots_.size(); ++i)
            if (!fn(scene->roots_[i].get())) return;
    }
}

void World::Sync(GameObject* go) {
    HierarchyChanged();  // it may have moved: a new parent, a new scene
    SyncTree(go);
}

void World::HierarchyChanged() { S().live.reset(); }

void World::Sync(Component* c) {
    if (c && c->gameObject()) SyncComponent(c, c->gameObject()->activeInHierarchy());
}

void World::OnComponentAdded(Component* c) {
    // Added to an object on its way out (from its own OnDisable, say): it never wakes.
    if (c->gameObject()->IsDestroying()) c->destroying_ = true;
    Sync(c);
}

void World::SyncTree(GameObject* go) {
    RefBase self(go);
    for (const RefBase& r : Snapshot(go->components_)) {
        auto* c = static_cast<Component*>(r.Raw());
        if (!c || !self.Raw()) continue;
        // Re-read each time: an earlier component's hook may have switched the object.
        const bool active = go->activeInHierarchy();
        SyncComponent(c, active);
        if (!active && r.Raw()) S().scheduler.StopRoutines(c);
    }
    if (!self.Raw()) return;
    for (const RefBase& r : Snapshot(go->children_)) {
        auto* child = static_cast<GameObject*>(r.Raw());
        // A child a hook moved elsewhere was brought up to date by the move itself.
        if (child && self.Raw() && child->parent_ == go) SyncTree(child);
    }
}

void World::SyncComponent(Component* c, bool objectActive) {
    if (c->IsDestroying() && !c->live_) return;
    if (objectActive && !c->awoken_ && !c->IsDestroying()) {
        RefBase alive(c);
        c->awoken_ = true;
        c->Awake();
        if (!alive.Raw()) return;
        objectActive = c->gameObject()->activeInHierarchy();  // Awake may deactivate its object
    }
    const bool want = objectActive && c->enabled_ && !c->IsDestroying();
    if (want && !c->live_) {
        c->live_ = true;
        if (!c->started_) ++S().unstarted;
        HierarchyChanged();
        c->OnEnable();
    } else if (!want && c->live_) {
        c->live_ = false;
        HierarchyChanged();
        c->OnDisable();
    }
}

void World::RunStarts() {
    for (int pass = 0; pass < 100; ++pass) {
        if (S().unstarted == 0) return;
        S().unstarted = 0;
        bool any = false;
        const auto live = LiveComponents();
        for (const RefBase& r : *live) {
            auto* c = static_cast<Component*>(r.Raw());
            if (!c || c->started_ || !c->live_ || c->IsDestroying()) continue;
            c->started_ = true;
            c->Start();
            any = true;
        }
        if (!any) return;
    }
}

void World::RunUpdates(bool late) {
    const auto live = LiveComponents();
    for (const RefBase& r : *live) {
        auto* c = static_cast<Component*>(r.Raw());
        if (!c || !c->started_ || !c->live_ || c->IsDestroying()) continue;
        if (late) {
            c->LateUpdate();
        } else {
            c->Update();
        }
    }
}

void World::FlushDestroys() {
    auto& queue = S().destroyQueue;
    for (size_t i = 0; i < queue.size(); ++i) {  // OnDestroy may destroy more
        Object* obj = queue[i].Raw();
        if (auto* go = dynamic_cast<GameObject*>(obj)) {
            DestroyNow(go);
        } else if (auto* c = dynamic_cast<Component*>(obj)) {
            DestroyNow(c);
        }
    }
    queue.clear();
}

void World::DestroyNow(Component* c) {
    GameObject* go = c->gameObject();
    if (c == go->transform()) return;
    RefBase alive(c), owner(go);
    c->destroying_ = true;
    S().scheduler.CancelCalls(c, nullptr);
    S().scheduler.StopRoutines(c);
    if (c->live_) {
        c->live_ = false;
        HierarchyChanged();
        c->OnDisable();
    }
    if (alive.Raw() && c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
    if (!alive.Raw() || !owner.Raw()) return;  // its hooks took it, or its object, away already
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::DestroyNow(GameObject* go) {
    if (go->tearingDown_) return;  // asked again from one of its own hooks
    RefBase alive(go);
    Teardown(go);
    if (!alive.Raw()) return;
    if (GameObject* parent = go->parent_) {
        auto& list = parent->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == go; });
        if (it != list.end()) list.erase(it);
        return;
    }
    if (Scene* scene = go->scene_) {
        auto& list = scene->roots_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == go; });
        if (it != list.end()) list.erase(it);
    }
}

// Marks a subtree as going away: nothing in it updates, is found or fires a timer again.
void World::MarkDestroying(GameObject* go) {
    go->destroying_ = true;
    for (const auto& c : go->components_) c->destroying_ = true;
    for (const auto& child : go->children_) MarkDestroying(child.get());
}

void World::TeardownScene(Scene* scene) {
    scene->unloading_ = true;
    auto roots = Snapshot(scene->roots_);
    for (size_t i = roots.size(); i-- > 0;)
        if (auto* go = static_cast<GameObject*>(roots[i].Raw())) Teardown(go);
}

// Tells a subtree that it is going away: OnDisable and OnDestroy, children first, and its
// timers end.
void World::Teardown(GameObject* go) {
    if (go->tearingDown_) return;
    go->tearingDown_ = true;
    MarkDestroying(go);
    RefBase self(go);
    auto children = Snapshot(go->children_);
    for (size_t i = children.size(); i-- > 0;)
        if (auto* child = static_cast<GameObject*>(children[i].Raw())) Teardown(child);
    if (!self.Raw()) return;
    auto components = Snapshot(go->components_);
    for (const RefBase& r : components) {
        auto* c = static_cast<Component*>(r.Raw());
        if (!c) continue;
        S().scheduler.CancelCalls(c, nullptr);
        S().scheduler.StopRoutines(c);
        if (c->live_) {
            c->live_ = false;
            HierarchyChanged();
            c->OnDisable();
        }
    }
    for (const RefBase& r : components) {
        auto* c = static_cast<Component*>(r.Raw());
        if (c && c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
    }
}

void Destroy(Object* obj) { World::Destroy(obj); }
void DontDestroyOnLoad(GameObject* go) { World::DontDestroyOnLoad(go); }

}  // namespace engine
