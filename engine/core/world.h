#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scheduler.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Transform;

// The parts of a frame that rooms above the core take part in, in frame order.
enum class FramePhase { Input, Physics, Tweens, Render, EndOfFrame };

// The objects of the running game and the frame that moves them: loaded scenes,
// survivors, lifecycle, deferred destroys, timers. One main loop, no threads.
class World {
public:
    // A fresh world: no scenes, empty scheduler, clock at 0.
    static void Reset();

    static Scene* activeScene();
    // Objects kept across scene loads live here.
    static Scene* survivors();
    static void DontDestroyOnLoad(GameObject* go);

    // A scene to build objects into before it is shown; nothing in it is active.
    static std::unique_ptr<Scene> NewStagingScene(const std::string& name, int buildIndex);
    // Replaces the active scene: the old one is destroyed, the new one wakes.
    static void ShowScene(std::unique_ptr<Scene> scene);
    // Moves a root from a staging scene under `parent` (or to the active scene's roots) and wakes it.
    static GameObject* Adopt(std::unique_ptr<Scene>& staging, GameObject* root, Transform* parent);
    static void DiscardStaging(std::unique_ptr<Scene> staging);
    // Where GameObject::Create puts a new root: the staging scene being built, else the active scene.
    static Scene* creationScene();
    // While one lives, new roots go into `staging`.
    class BuildInto {
    public:
        explicit BuildInto(Scene* staging);
        ~BuildInto();
        BuildInto(const BuildInto&) = delete;
        BuildInto& operator=(const BuildInto&) = delete;

    private:
        Scene* previous_;
    };

    // Deferred to the end of the frame.
    static void Destroy(Object* obj);
    static void DestroyImmediate(Object* obj);

    static Scheduler& scheduler();

    // One frame of `step` seconds (scaled by the time scale).
    static void Step(double step);
    // Hooks stay across Reset; a room that keeps state registers a reset hook to clear it.
    static void AddPhaseHook(FramePhase phase, std::function<void()> hook);
    static void AddResetHook(std::function<void()> hook);
    // Runs once at the end of the frame, after deferred destroys (a scene load).
    static void AtEndOfFrame(std::function<void()> action);
    // The application lost (true) or regained (false) focus: scripts hear OnApplicationPause,
    // then the pause hooks run (audio output stops). Repeating the same state does nothing.
    static void SetPaused(bool paused);
    static bool paused();
    static void AddPauseHook(std::function<void(bool)> hook);

    // Walks every loaded root, the active scene first, while `fn` returns true.
    static void ForEachRoot(const std::function<bool(GameObject*)>& fn);

    // Brings a subtree's lifecycle up to date after its active state changed.
    static void Sync(GameObject* go);
    static void Sync(Component* c);
    static void OnComponentAdded(Component* c);
    // The order of objects changed without a Sync (siblings reordered): the frame's list of
    // live components is made again before its next use.
    static void HierarchyChanged();

private:
    static void RunStarts();
    static void RunUpdates(bool late);
    static void FlushDestroys();
    static void DestroyNow(GameObject* go);
    static void DestroyNow(Component* c);
    static void Teardown(GameObject* go);
    static void TeardownScene(Scene* scene);
    static void MarkDestroying(GameObject* go);
    static void SyncTree(GameObject* go);
    static void SyncComponent(Component* c, bool objectActive);
};

void Destroy(Object* obj);
void DontDestroyOnLoad(GameObject* go);

}  // namespace engine
