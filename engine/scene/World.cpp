/*
 * Drives the life cycle of scene objects: creation, activation, starting, updates, destruction and
 * scenes. Objects come in through CreateObject and Attach, which register them in the live table
 * and, when active, bring behaviours up through Awake and OnEnable; RunStarts and RunUpdates then
 * work through lists of plain pointers. Destroying only marks and queues, and FlushDestroys later
 * runs the teardown callbacks, cleans those lists and frees the memory, in that order. Callbacks
 * can come back into World in the middle of a pass, so passes walk collected lists and check state
 * again. While an ObjectTreeBuild is open, activation waits for EndBuild.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/ModuleState.h"
#include "engine/scene/RoutineScheduler.h"

namespace Engine {

namespace {
constexpr const char* kPersistentSceneName = "Persistent";

// Lifecycle callbacks may throw; the engine logs and goes on with the next one.
template <class Fn>
void Guarded(const Object& context, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e, &context);
    }
}

// Appends, parents before children, and so gives callers a list that stays fixed while callbacks
// change the hierarchy.
void CollectPreOrder(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) CollectPreOrder(*t->GetChild(i)->gameObject(), out);
}

template <class Fn>
void ForEachBehaviour(GameObject& go, Fn&& fn) {
    // Index loop: callbacks may add components.
    for (size_t i = 0; i < go.componentCount(); ++i)
        if (auto* b = ComponentCast<Behaviour>(go.GetComponentAt(i))) fn(*b);
}
}  // namespace

World& World::Get() {
    // Never destroyed: objects may outlive other statics at exit.
    static World* world = new World();
    return *world;
}

World::World() {
    // The first entry stays the persistent scene: UnloadScene refuses it by position and
    // FlushDestroys spares it.
    _scenes.push_back(std::make_unique<Scene>(kPersistentSceneName, _nextSceneHandle++));
}

void World::Reset(bool dropHooks) {
    World& w = Get();
    // Callbacks during teardown may create objects; a few rounds let them settle, then the rest is
    // freed without callbacks.
    for (int round = 0; round < 4; ++round) {
        bool any = false;
        for (auto& scene : w._scenes)
            for (auto& root : scene->_roots) {
                w.MarkDestroyed(*root);
                any = true;
            }
        if (!any) break;
        w.FlushDestroys();
    }
    // These queues hold plain pointers, so they are emptied before the scenes free the objects.
    w._destroyQueue.clear();
    w._componentDestroyQueue.clear();
    w._scenes.clear();
    RoutineScheduler::Get().Reset();
    w._startQueue.clear();
    for (auto& list : w._updates) list.clear();
    w._buildList.clear();
    w._buildDepth = 0;
    w._activeScene = nullptr;
    w._scenesDirty = false;
    if (dropHooks) w._teardownHooks.clear();
    detail::LiveObjects().Clear();
    w._nextSceneHandle = 0;
    w._scenes.push_back(std::make_unique<Scene>(kPersistentSceneName, w._nextSceneHandle++));
}

Scene* World::FindScene(std::string_view name) const {
    // CreateScene does not check for duplicate names; the first loaded match in load order is
    // returned, and a scene being unloaded is no longer found.
    for (auto& s : _scenes)
        if (s->_loaded && s->name() == name) return s.get();
    return nullptr;
}

Scene& World::CreateScene(std::string name) {
    _scenes.push_back(std::make_unique<Scene>(std::move(name), _nextSceneHandle++));
    return *_scenes.back();
}

void World::MoveToScene(GameObject& object, Scene& target) {
    // The whole tree moves even when a descendant is passed, since only roots belong to a scene's
    // list.
    GameObject* root = object.transform()->root()->gameObject();
    if (root->IsDestroyed() || !target._loaded) {
        Log::Error("MoveToScene refused: " + root->ToString() + " is destroyed or the scene is not loaded",
                   root);
        return;
    }
    Scene* from = root->scene();
    if (from == &target) return;
    auto it =
        std::find_if(from->_roots.begin(), from->_roots.end(), [&](auto& p) { return p.get() == root; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->_roots.erase(it);
    target._roots.push_back(std::move(owned));
    std::vector<GameObject*> nodes;
    CollectPreOrder(*root, nodes);
    for (GameObject* go : nodes) go->_scene = &target;
}

void World::UnloadScene(Scene& scene) {
    if (&scene == _scenes.front().get()) {
        Log::Error("The persistent scene cannot be unloaded");
        return;
    }
    if (!scene._loaded) return;
    // From here on CreateObject marks whatever is made in this scene as destroyed at once, and
    // FindScene skips it.
    scene._loaded = false;
    if (_activeScene == &scene) _activeScene = nullptr;
    for (auto& root : scene._roots) MarkDestroyed(*root);
    _scenesDirty = true;  // the scene leaves the list at the next flush even when it is empty
}

void World::Register(SceneObject& object) {
    object._slot = detail::LiveObjects().Acquire(object.GetInstanceID());
}

GameObject* World::CreateObject(std::string name, Transform* parent, Scene* scene) {
    // The parent decides the scene; the scene argument counts only for a root object.
    if (parent) scene = parent->gameObject()->scene();
    if (!scene) scene = &activeScene();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), scene));
    GameObject* go = owned.get();
    Register(*go);
    Register(*go->_transform);
    if (parent) {
        go->_transform->_parent = parent;
        go->_activeInHierarchy = parent->gameObject()->_activeInHierarchy;
        parent->_children.push_back(std::move(owned));
    } else {
        scene->_roots.push_back(std::move(owned));
    }
    // Created under a dying parent or into an unloading scene: it goes with them.
    if ((parent && parent->gameObject()->IsDestroyed()) || !scene->_loaded) MarkDestroyed(*go);
    return go;
}

void World::Attach(GameObject& go, std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = &go;
    Register(c);
    go._components.push_back(std::move(component));
    // The component stays in the object's list and is freed with it, but it gets no Awake and its
    // slot is given back.
    if (go.IsDestroyed()) {
        c._destroyed = true;
        detail::LiveObjects().Release(c._slot);
        return;
    }
    auto* b = ComponentCast<Behaviour>(&c);
    if (!b) return;
    b->_objectActive = go._activeInHierarchy;
    b->RefreshUpdatable();
    if (!go._activeInHierarchy) return;
    if (_buildDepth > 0) {
        ActivationPass(go, false);
        return;
    }
    // Only the new component: the others are up to date, and one of them may be inside its Awake.
    BringUp(*b);
}

void World::BringUp(Behaviour& b) {
    GameObject& go = *b.gameObject();
    if (b.IsDestroyed() || !go._activeInHierarchy) return;
    if (!b._awoken) {
        // Set before the call: Awake may switch its own object off and on, and the nested pass
        // must not run Awake again.
        b._awoken = true;
        // Joins every update list; RunUpdateList drops it from those whose kind it turns out not
        // to want.
        for (auto& list : _updates) list.push_back(&b);
        Guarded(b, [&] { b.Awake(); });
        // A behaviour that destroyed or deactivated its object in Awake does nothing else.
        if (b.IsDestroyed() || !go._activeInHierarchy) return;
    }
    // A nested pass during Awake may already have called OnEnable, hence the second check.
    if (b._enabled && !b._enableCalled) Enable(b);
}

void World::Enable(Behaviour& b) {
    b._enableCalled = true;
    // Keeps the behaviour from being queued again when it is re-enabled.
    if (!b._startQueued) {
        b._startQueued = true;
        _startQueue.push_back(&b);
    }
    Guarded(b, [&] { b.OnEnable(); });
}

void World::Disable(Behaviour& b) {
    // Flipped before the callback, so a nested deactivation in OnDisable cannot call it twice.
    b._enableCalled = false;
    Guarded(b, [&] { b.OnDisable(); });
}

void World::AwakeAndEnable(GameObject& go) {
    for (size_t i = 0; i < go.componentCount(); ++i) {
        // Asked before each component, since the previous one's callbacks may have destroyed or
        // deactivated the object.
        if (go.IsDestroyed() || !go._activeInHierarchy) return;
        if (auto* b = ComponentCast<Behaviour>(go.GetComponentAt(i))) BringUp(*b);
    }
}

void World::ActivationPass(GameObject& go, bool recursive) {
    // During a build the object is only noted, once however many components it gets; recursive can
    // be dropped because EndBuild runs the recursive form.
    if (_buildDepth > 0) {
        if (!go._inBuildList) {
            go._inBuildList = true;
            _buildList.push_back(&go);
        }
        return;
    }
    RunActivation(go, recursive);
}

World::ScratchList::ScratchList(World& world) : _world(world) {
    // Lists are pooled by nesting depth, so a pass started from another's callback gets a list of
    // its own. They sit behind unique_ptr because growing _scratch must not move a list an outer
    // pass is using.
    if (world._scratchDepth == world._scratch.size())
        world._scratch.push_back(std::make_unique<std::vector<GameObject*>>());
    _list = world._scratch[world._scratchDepth++].get();
}

World::ScratchList::~ScratchList() {
    // Clearing keeps the capacity for reuse; lists must be given back in reverse order of taking,
    // which scoping ensures.
    _list->clear();
    --_world._scratchDepth;
}

void World::RunActivation(GameObject& root, bool recursive) {
    if (!recursive) {
        AwakeAndEnable(root);
        return;
    }
    // Collected first: callbacks may re-parent or create objects while we walk.
    ScratchList scratch(*this);
    std::vector<GameObject*>& nodes = scratch.get();
    CollectPreOrder(root, nodes);
    for (GameObject* go : nodes)
        if (!go->IsDestroyed() && go->_activeInHierarchy) AwakeAndEnable(*go);
}

void World::UpdateActiveFlags(GameObject& go, bool parentActive, std::vector<GameObject*>* changed) {
    bool now = go._activeSelf && parentActive;
    // Children depend only on this flag and their own, so an unchanged value leaves the whole
    // subtree unchanged: switching a parent off stops at a child that is itself set inactive.
    if (now == go._activeInHierarchy) return;
    go._activeInHierarchy = now;
    for (auto& c : go._components)
        if (auto* b = ComponentCast<Behaviour>(c.get())) {
            b->_objectActive = now;
            b->RefreshUpdatable();
        }
    if (changed) changed->push_back(&go);
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) UpdateActiveFlags(*t->GetChild(i)->gameObject(), now, changed);
}

void World::SetActive(GameObject& go, bool value) {
    if (go._activeSelf == value) return;
    go._activeSelf = value;
    GameObject* parent = go.ParentObject();
    bool parentActive = parent ? parent->_activeInHierarchy : true;
    if (go.IsDestroyed()) {
        // No callbacks for the dead; keep the flag coherent for readers.
        UpdateActiveFlags(go, parentActive, nullptr);
        return;
    }
    if (value) {
        UpdateActiveFlags(go, parentActive, nullptr);
        if (go._activeInHierarchy) ActivationPass(go, true);
    } else {
        // Flags are settled for the whole subtree before the first OnDisable runs, so callbacks
        // see the final state.
        ScratchList changed(*this);
        UpdateActiveFlags(go, parentActive, &changed.get());
        DeactivationPass(changed.get());
    }
}

void World::ParentChanged(GameObject& go) {
    GameObject* parent = go.ParentObject();
    bool parentActive = parent ? parent->_activeInHierarchy : true;
    bool was = go._activeInHierarchy;
    ScratchList scratch(*this);
    std::vector<GameObject*>& changed = scratch.get();
    UpdateActiveFlags(go, parentActive, &changed);
    // Nothing recorded means the effective state is the same under both parents, so no callbacks
    // are due.
    if (changed.empty()) return;
    if (!was)
        ActivationPass(go, true);
    else
        DeactivationPass(changed);
}

void World::DeactivationPass(std::vector<GameObject*>& wentInactive) {
    for (GameObject* go : wentInactive) {
        ForEachBehaviour(*go, [&](Behaviour& b) {
            // Pairs OnDisable with an earlier OnEnable; a behaviour that is not enabled is passed
            // over, yet its routines are stopped below.
            if (b._enableCalled) Disable(b);
        });
        go->_disable.Clear();
        ForEachBehaviour(*go, [&](Behaviour& b) { b.StopAllRoutines(); });
    }
}

void World::MarkDestroyed(GameObject& go) {
    if (go.IsDestroyed()) return;
    std::vector<GameObject*> nodes;
    CollectPreOrder(go, nodes);
    // The whole subtree dies at once for handles, without callbacks, while only the top object is
    // queued. Nodes destroyed earlier are skipped, as their slots have already been given back.
    for (GameObject* node : nodes) {
        if (node->_destroyed) continue;
        node->_destroyed = true;
        detail::LiveObjects().Release(node->_slot);
        for (auto& c : node->_components) {
            if (c->_destroyed) continue;
            c->_destroyed = true;
            detail::LiveObjects().Release(c->_slot);
        }
    }
    _destroyQueue.push_back(&go);
}

void Destroy(GameObject* object) {
    if (object) World::Get().MarkDestroyed(*object);
}

void Destroy(Component* component) {
    if (component) World::Get().MarkDestroyed(*component);
}

void World::MarkDestroyed(Component& c) {
    if (c.IsDestroyed()) return;
    if (ComponentCast<Transform>(&c)) {
        Log::Error("Destroy: a Transform cannot be destroyed on its own; destroy its GameObject instead", &c);
        return;
    }
    c._destroyed = true;
    detail::LiveObjects().Release(c._slot);
    if (c.gameObject()) _componentDestroyQueue.push_back(&c);
}

void World::RunStarts() {
    size_t n = _startQueue.size();
    // Waiting entries are packed to the front. With A, B, C queued, B disabled and A's Start
    // queuing D, n is 3 and the list becomes B, B, C, D; keep is 1, so positions 1 and 2 go and B,
    // D remain.
    size_t keep = 0;
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = _startQueue[i];
        if (b->IsDestroyed()) continue;
        if (!b->_enabled || !b->gameObject()->_activeInHierarchy) {
            _startQueue[keep++] = b;  // enabled once, disabled again before its Start: wait
            continue;
        }
        b->_started = true;
        b->RefreshUpdatable();
        Guarded(*b, [&] { b->Start(); });
    }
    // Entries queued by these Starts sit behind n and run next frame.
    _startQueue.erase(_startQueue.begin() + static_cast<std::ptrdiff_t>(keep),
                      _startQueue.begin() + static_cast<std::ptrdiff_t>(n));
}

// Specialised per kind so that each call is a plain virtual call with no switch in the loop.
template <void (Behaviour::*Call)(), uint8_t Bit>
void World::RunUpdateList(std::vector<Behaviour*>& list) {
    bool holes = false;
    // The size is taken once, so behaviours added by these calls wait for the next run, and
    // unwanted entries are nulled and erased after the loop to keep indices steady.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->_updatable || b->IsDestroyed()) continue;
        try {
            (b->*Call)();
        } catch (const std::exception& e) {
            Log::Exception(e, b);
        }
        if (!(b->_wants & Bit)) {
            list[i] = nullptr;
            holes = true;
        }
    }
    if (holes) std::erase(list, nullptr);
}

void World::RunUpdates(UpdateKind kind) {
    auto& list = _updates[static_cast<int>(kind)];
    switch (kind) {
        case UpdateKind::Update:
            return RunUpdateList<&Behaviour::Update, Behaviour::kWantsUpdate>(list);
        case UpdateKind::FixedUpdate:
            return RunUpdateList<&Behaviour::FixedUpdate, Behaviour::kWantsFixedUpdate>(list);
        case UpdateKind::LateUpdate:
            return RunUpdateList<&Behaviour::LateUpdate, Behaviour::kWantsLateUpdate>(list);
    }
}

Disposable World::AddTeardownHook(std::function<void(Component&)> hook) {
    // The hook is found by id on disposal, as its address can change when the list grows; Reset
    // does not restart the ids, so an old Disposable cannot hit a newer hook.
    uint64_t id = _nextHookId++;
    _teardownHooks.push_back(Hook{id, std::move(hook)});
    return Disposable([id] {
        auto& hooks = Get()._teardownHooks;
        for (auto& h : hooks)
            if (h.id == id) h.fn = nullptr;  // emptied, not erased: a flush may be walking the list
    });
}

void World::RunTeardownHooks(Component& c) {
    for (size_t i = 0; i < _teardownHooks.size(); ++i)
        if (_teardownHooks[i].fn) Guarded(c, [&] { _teardownHooks[i].fn(c); });
}

void World::TeardownComponent(Component& c) {
    if (auto* b = ComponentCast<Behaviour>(&c)) {
        if (b->_enableCalled) Disable(*b);
        // OnDestroy goes only to behaviours that had Awake, and clearing the flag first keeps it
        // to one call.
        if (b->_awoken) {
            b->_awoken = false;
            Guarded(*b, [&] { b->OnDestroy(); });
        }
        b->StopAllRoutines();
    }
    RunTeardownHooks(c);
}

void World::TeardownTree(GameObject& root) {
    std::vector<GameObject*> nodes;
    CollectPreOrder(root, nodes);
    // Each phase covers the whole tree before the next begins, so the OnDisable calls come before
    // the first OnDestroy, and hooks see components after their callbacks.
    for (GameObject* go : nodes) {
        ForEachBehaviour(*go, [&](Behaviour& b) {
            if (b._enableCalled) Disable(b);
        });
        go->_disable.Dispose();
    }
    for (GameObject* go : nodes)
        ForEachBehaviour(*go, [&](Behaviour& b) {
            if (!b._awoken) return;
            b._awoken = false;
            Guarded(b, [&] { b.OnDestroy(); });
        });
    for (GameObject* go : nodes) go->_lifetime.Dispose();
    for (GameObject* go : nodes) ForEachBehaviour(*go, [&](Behaviour& b) { b.StopAllRoutines(); });
    for (GameObject* go : nodes)
        for (size_t i = 0; i < go->componentCount(); ++i) RunTeardownHooks(*go->GetComponentAt(i));
}

void World::RemoveDeadFromLists() {
    auto dead = [](Behaviour* b) { return b == nullptr || b->IsDestroyed(); };
    std::erase_if(_startQueue, dead);
    for (auto& list : _updates) std::erase_if(list, dead);
}

void World::FlushDestroys() {
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        std::vector<Component*> components;
        // Swapped out so that whatever the callbacks destroy forms a new batch for the next turn
        // of the loop.
        components.swap(_componentDestroyQueue);
        std::vector<GameObject*> objects;
        objects.swap(_destroyQueue);
        // A component whose object goes too is torn down with the object.
        std::erase_if(components, [](Component* c) { return c->gameObject()->IsDestroyed(); });
        // An object under another destroyed object goes with that one.
        std::erase_if(objects, [](GameObject* go) {
            // With a child destroyed first and then its parent, both are queued; the child is
            // dropped here and torn down once, with the parent.
            for (GameObject* p = go->ParentObject(); p; p = p->ParentObject())
                if (p->IsDestroyed()) return true;
            return false;
        });
        for (Component* c : components) TeardownComponent(*c);
        for (GameObject* go : objects) TeardownTree(*go);
        // Must run before the objects are freed below: these lists hold plain pointers.
        RemoveDeadFromLists();
        for (Component* c : components) {
            auto& list = c->gameObject()->_components;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        for (GameObject* go : objects) {
            Transform* t = go->transform();
            auto& list = t->SiblingList();
            std::erase_if(list, [go](auto& p) { return p.get() == go; });
        }
    }
    if (_scenesDirty) {
        _scenesDirty = false;
        Scene* persistent = _scenes.front().get();
        // An unloaded scene stays until its root list is empty, since the scene owns those
        // objects.
        std::erase_if(_scenes,
                      [&](auto& s) { return s.get() != persistent && !s->_loaded && s->_roots.empty(); });
    }
}

ObjectTreeBuild::ObjectTreeBuild() {
    ++World::Get()._buildDepth;
}
ObjectTreeBuild::~ObjectTreeBuild() {
    World& w = World::Get();
    // Builds nest; only the outermost one to close starts the callbacks.
    if (--w._buildDepth == 0) w.EndBuild();
}

void World::EndBuild() {
    std::vector<GameObject*> list;
    // Taken out first so that a build opened by a callback starts with an empty list.
    list.swap(_buildList);
    // Keep the top-most touched objects; their passes cover the rest.
    std::vector<GameObject*> roots;
    for (GameObject* go : list) {
        bool covered = false;
        for (GameObject* p = go->ParentObject(); p && !covered; p = p->ParentObject())
            covered = p->_inBuildList;
        if (!covered && !go->IsDestroyed()) roots.push_back(go);
    }
    // Only now, as the search above reads the flags of objects anywhere in the list.
    for (GameObject* go : list) go->_inBuildList = false;
    // Hierarchy order: scene load order, then sibling indices from the root down.
    auto key = [&](GameObject* go) {
        std::vector<int> k;
        // The third child of the second root in scene 0 pushes 2, 1, then 0; reversed, 0, 1, 2
        // compares from the scene down, and a smaller index sorts first.
        for (Transform* t = go->transform(); t; t = t->parent()) k.push_back(t->GetSiblingIndex());
        int sceneIndex = 0;
        for (size_t i = 0; i < _scenes.size(); ++i)
            if (_scenes[i].get() == go->scene()) sceneIndex = static_cast<int>(i);
        k.push_back(sceneIndex);
        std::reverse(k.begin(), k.end());
        return k;
    };
    if (roots.size() > 1) {
        std::vector<std::pair<std::vector<int>, GameObject*>> keyed;
        for (GameObject* go : roots) keyed.emplace_back(key(go), go);
        std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < roots.size(); ++i) roots[i] = keyed[i].second;
    }
    for (GameObject* go : roots)
        if (!go->IsDestroyed() && go->_activeInHierarchy) RunActivation(*go, true);
}

namespace {
// Its initializer registers the reset during static initialization; the value itself is not read.
[[maybe_unused]] const bool g_resetRegistered =
    ModuleState::AddResetHook(ModuleState::ResetStage::Scene, [] { World::Reset(); });
}  // namespace

}  // namespace Engine
