#pragma once
// Scene: a named set of root objects. The persistent scene lives as long as the runtime; additive
// scenes are loaded and unloaded by name through the runtime's SceneManager. A scene owns its roots;
// each root owns its hierarchy.

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

class Scene {
public:
    const std::string& name() const { return _name; }
    bool isLoaded() const { return _loaded; }
    // Handle-like index in load order; the persistent scene is 0.
    uint64_t handle() const { return _handle; }

    int rootCount() const { return static_cast<int>(_roots.size()); }
    GameObject* GetRootGameObject(int index) const;
    std::vector<GameObject*> GetRootGameObjects() const;
    // A new active root object in this scene.
    GameObject* CreateGameObject(std::string name = "GameObject");

    Scene(std::string name, uint64_t handle) : _name(std::move(name)), _handle(handle) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

private:
    friend class World;
    friend class Transform;
    std::string _name;
    uint64_t _handle;
    bool _loaded = true;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace Engine
