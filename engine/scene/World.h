#pragma once
// World: the one set of loaded scenes and the bookkeeping that gives objects their lifecycle:
// liveness (for Ref), activation, the Start queue, the per-frame update lists, deferred destruction
// and the teardown hooks of engine modules. The frame loop (engine/runtime/Runtime.h) drives it;
// engine modules register teardown hooks here. Game code rarely needs more than FindObjectOfType.
//
// Teardown of a destroyed object, at the end of the frame, for its whole hierarchy (pre-order):
//   1. OnDisable of behaviours that had OnEnable, then the disable group is disposed
//   2. OnDestroy of awoken behaviours
//   3. lifetime disposables disposed
//   4. routines killed
//   5. teardown hooks of engine modules (e.g. physics removes bodies), per component
//   6. freed; children go with their parent
// Each step runs for every object of the hierarchy before the next step begins. Objects destroyed by
// these callbacks are torn down in a further round of the same flush.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Rx.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {

enum class UpdateKind { Update, FixedUpdate, LateUpdate };

class World {
public:
    // The world of this process. Reset gives every test a clean one.
    static World& Get();
    // Tears every object of every scene down (with callbacks), drops all scenes but a new empty
    // persistent one, and clears every table. Teardown hooks stay registered unless `dropHooks`.
    static void Reset(bool dropHooks = true);

    Scene& persistentScene() { return *_scenes.front(); }
    // Where GameObject::Create puts new roots: the scene being built, else the persistent scene.
    Scene& activeScene() { return _activeScene ? *_activeScene : persistentScene(); }
    void SetActiveScene(Scene* scene) { _activeScene = scene; }
    // Loaded scenes in load order, the persistent scene first.
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return _scenes; }
    Scene* FindScene(std::string_view name) const;
    Scene& CreateScene(std::string name);
    // Moves the hierarchy of `object` (its root, if it is not one) to the end of `target`'s roots.
    // Refused with a logged error for destroyed objects or a scene that is not loaded.
    void MoveToScene(GameObject& object, Scene& target);
    // Destroys every root of `scene` now (Destroy semantics); the scene leaves the list once its
    // objects are torn down at the end of the frame. The persistent scene cannot be unloaded.
    void UnloadScene(Scene& scene);

    // --- driven by the frame loop ---
    void RunStarts();
    void RunUpdates(UpdateKind kind);
    void FlushDestroys();

    // --- engine modules ---
    // Called for every component (Transform included) in teardown step 5, in registration order.
    Disposable AddTeardownHook(std::function<void(Component&)> hook);

    size_t liveObjectCount() const { return detail::LiveObjects().LiveCount(); }
    size_t pendingDestroyCount() const { return _destroyQueue.size() + _componentDestroyQueue.size(); }

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;
    friend class ObjectTreeBuild;
    friend class Scene;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    World();

    GameObject* CreateObject(std::string name, Transform* parent, Scene* scene);
    void Register(SceneObject& object);
    void Attach(GameObject& go, std::unique_ptr<Component> component);
    void MarkDestroyed(GameObject& go);
    void MarkDestroyed(Component& c);
    void SetActive(GameObject& go, bool value);
    void ParentChanged(GameObject& go);
    // Recomputes activeInHierarchy below a changed node; collects the nodes whose value changed.
    static void UpdateActiveFlags(GameObject& go, bool parentActive, std::vector<GameObject*>* changed);
    // Brings the behaviours of `go` (and its subtree if `recursive`) up to date with its active
    // state: Awake the first time, OnEnable when enabled. No effect while a tree is being built.
    void ActivationPass(GameObject& go, bool recursive);
    void RunActivation(GameObject& root, bool recursive);
    void AwakeAndEnable(GameObject& go);
    void BringUp(Behaviour& b);
    void RunTeardownHooks(Component& c);
    void Enable(Behaviour& b);
    void Disable(Behaviour& b);
    void DeactivationPass(std::vector<GameObject*>& wentInactive);
    void EndBuild();
    void TeardownComponent(Component& c);
    void TeardownTree(GameObject& root);
    void RemoveDeadFromLists();

    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    uint64_t _nextSceneHandle = 0;
    std::vector<Behaviour*> _startQueue;
    template <void (Behaviour::*Call)(), uint8_t Bit>
    static void RunUpdateList(std::vector<Behaviour*>& list);
    std::vector<Behaviour*> _updates[3];
    std::vector<GameObject*> _destroyQueue;
    std::vector<Component*> _componentDestroyQueue;
    std::vector<GameObject*> _buildList;
    int _buildDepth = 0;
    bool _scenesDirty = false;
    struct Hook {
        uint64_t id;
        std::function<void(Component&)> fn;
    };
    std::vector<Hook> _teardownHooks;
    uint64_t _nextHookId = 1;

    // Lists for the activation walks, reused so that switching an object on or off (a pooled
    // object, every spawn) allocates nothing once warmed up. One list per nesting depth, since
    // OnEnable and OnDisable may switch other objects.
    class ScratchList {
    public:
        explicit ScratchList(World& world);
        ~ScratchList();
        ScratchList(const ScratchList&) = delete;
        ScratchList& operator=(const ScratchList&) = delete;
        std::vector<GameObject*>& get() { return *_list; }

    private:
        World& _world;
        std::vector<GameObject*>* _list;
    };
    std::vector<std::unique_ptr<std::vector<GameObject*>>> _scratch;
    size_t _scratchDepth = 0;
};

// While one of these is alive, new objects and components get no Awake or OnEnable; when the
// outermost one ends, every touched tree that is active runs them, trees in hierarchy order and
// each in pre-order. Instantiate, scene builders and data-built templates build inside one, so a
// tree is complete before any of its Awakes run.
class ObjectTreeBuild {
public:
    ObjectTreeBuild();
    ~ObjectTreeBuild();
    ObjectTreeBuild(const ObjectTreeBuild&) = delete;
    ObjectTreeBuild& operator=(const ObjectTreeBuild&) = delete;
};

// Makes `object`'s hierarchy survive scene unloads: it moves to the persistent scene.
inline void DontDestroyOnLoad(GameObject* object) {
    if (object) World::Get().MoveToScene(*object, World::Get().persistentScene());
}

// Calls fn(Component*) for every component (not destroyed) of every object active in the hierarchy
// (with includeInactive, of every object), over every loaded scene in load order, each in hierarchy
// order; fn returns false to stop. One walk can look for several types at once.
template <class Fn>
void ForEachComponent(bool includeInactive, Fn&& fn) {
    for (auto& scene : World::Get().scenes())
        for (int i = 0; i < scene->rootCount(); ++i) {
            bool more =
                scene->GetRootGameObject(i)->VisitPreOrder(includeInactive, [&](const GameObject& go) {
                    for (size_t k = 0, n = go.componentCount(); k < n; ++k) {
                        Component* c = go.GetComponentAt(k);
                        if (!c->IsDestroyed() && !fn(c)) return false;
                    }
                    return true;
                });
            if (!more) return;
        }
}

// First component of type T on an object active in the hierarchy, over every loaded scene in load
// order, each in hierarchy order.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachComponent(includeInactive, [&](Component* c) { return !(found = ComponentCast<T>(c)); });
    return found;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachComponent(includeInactive, [&](Component* c) {
        if (T* t = ComponentCast<T>(c)) out.push_back(t);
        return true;
    });
    return out;
}

}  // namespace Engine
