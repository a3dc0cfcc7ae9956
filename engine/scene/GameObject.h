#pragma once
// GameObject: a named node of a scene with a Transform, a layer, an active flag and components it
// owns. Create one with GameObject::Create (or Scene::CreateGameObject); the scene, or the parent
// transform, owns it; free it with Destroy (deferred to the end of the frame).
//
// Lookups go in component order on one object and in depth-first pre-order (self first, then the
// children in sibling order) over a hierarchy. By default they look only at objects that are active
// in the hierarchy and not destroyed; includeInactive also looks at inactive ones. Any type works,
// interfaces included (dynamic_cast, through ComponentCast's table).

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Transform.h"

namespace Engine {

class Scene;

class GameObject final : public SceneObject {
public:
    // A new active object at the root of the active scene (or under `parent`, in its scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;
    std::string TypeName() const override { return "GameObject"; }

    Transform* transform() const { return _transform; }
    Scene* scene() const { return _scene; }

    int layer() const { return _layer; }
    // Layers are 0..31; anything else throws ArgumentOutOfRangeError.
    void SetLayer(int layer);
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    // Activation runs Awake (first time) and OnEnable down the hierarchy; deactivation runs
    // OnDisable, disposes the disable group and stops routines of every object that goes inactive.
    void SetActive(bool value);

    // Adds a component constructed from `args`. On an object active in the hierarchy its Awake and
    // OnEnable run before this returns (unless a tree is being built, see ObjectTreeBuild).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its Transform");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AddComponent(std::move(owned));
        return raw;
    }
    // Adds a component made elsewhere (a copy, a component built from data). Same rules as above.
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (!c->IsDestroyed())
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (!c->IsDestroyed())
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Self first, then each ancestor.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->ParentObject())
            if (go->Visible(includeInactive))
                if (auto* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitPreOrder(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    // Appends to `out` in depth-first pre-order; does not clear it.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        VisitPreOrder(includeInactive, [&](const GameObject& go) {
            go.GetComponents(out);
            return true;
        });
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }

    size_t componentCount() const { return _components.size(); }
    Component* GetComponentAt(size_t index) const { return _components.at(index).get(); }

    // Disposed when the object is torn down (after OnDestroy).
    CompositeDisposable& LifetimeDisposables() { return _lifetime; }
    // Cleared each time the object goes inactive in the hierarchy, and at teardown.
    CompositeDisposable& DisableDisposables() { return _disable; }

    // Calls fn(const GameObject&) on this object and its descendants in pre-order; fn returns false
    // to stop. Skips (with their subtrees) objects that are destroyed or, unless includeInactive,
    // inactive. Returns false when stopped.
    template <class Fn>
    bool VisitPreOrder(bool includeInactive, Fn&& fn) const {
        if (!Visible(includeInactive)) return true;
        if (!fn(*this)) return false;
        const auto& children = _transform->_children;
        for (size_t i = 0; i < children.size(); ++i)
            if (!children[i]->VisitPreOrder(includeInactive, fn)) return false;
        return true;
    }

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    GameObject(std::string name, Scene* scene);
    GameObject* ParentObject() const;
    bool Visible(bool includeInactive) const {
        return !IsDestroyed() && (includeInactive || _activeInHierarchy);
    }

    std::vector<std::unique_ptr<Component>> _components;  // [0] is the Transform
    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _inBuildList = false;
    CompositeDisposable _lifetime;
    CompositeDisposable _disable;
};

// Marks `object` (and its whole hierarchy) destroyed now: every Ref to it or to its components reads
// empty from here on; teardown runs at the end of the frame. Null or already destroyed: no effect.
void Destroy(GameObject* object);
// Destroys one component at the end of the frame. The Transform cannot be destroyed alone.
void Destroy(Component* component);

}  // namespace Engine
