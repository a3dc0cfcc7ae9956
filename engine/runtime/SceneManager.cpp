/*
 * Queues scene loads and unloads and completes them once their frame comes. Enqueue stamps an
 * operation with its due frame and shares it with the caller, RunDue passes due ones to Complete,
 * and LoadNow calls Complete directly without the queue. Complete writes the outcome into that
 * shared operation, so the caller can poll it, and announces scenes through the two subjects.
 */
#include "engine/runtime/SceneManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace Engine {

void SceneManager::Register(std::string name, Builder builder) {
    for (auto& e : _builders)
        if (e.name == name) {
            e.builder = std::move(builder);
            return;
        }
    _builders.push_back(Entry{std::move(name), std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name) const {
    for (auto& e : _builders)
        if (e.name == name) return true;
    return false;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    return World::Get().FindScene(name);
}
Scene& SceneManager::persistentScene() const {
    return World::Get().persistentScene();
}

SceneOperationRef SceneManager::Enqueue(std::string name, bool load, int frames) {
    auto op = std::make_shared<SceneOperation>();
    op->sceneName = std::move(name);
    op->isLoad = load;
    int64_t now = _currentFrame ? _currentFrame() : 0;
    // A delay below 1 is raised to 1, so a request made in frame 10 is due in frame 11 at the
    // earliest and cannot complete in the same RunDue pass.
    op->dueFrame = now + (frames < 1 ? 1 : frames);
    _pending.push_back(op);
    return op;
}

Scene* SceneManager::LoadNow(const std::string& name) {
    SceneOperation op;
    op.sceneName = name;
    Complete(op);
    return op.scene;
}

void SceneManager::Complete(SceneOperation& op) {
    World& world = World::Get();
    // Set before the work, so failed operations read as done too; callers must also look at
    // failed.
    op.isDone = true;
    if (!op.isLoad) {
        Scene* scene = nullptr;
        for (auto& s : world.scenes())
            if (s.get() != &world.persistentScene() && s->isLoaded() && s->name() == op.sceneName) {
                scene = s.get();
                break;
            }
        if (!scene) {
            Log::Error("Scene '" + op.sceneName + "' cannot be unloaded: it is not loaded");
            op.failed = true;
            return;
        }
        world.UnloadScene(*scene);
        // Flushed here instead of at the end of the frame, so that sceneUnloaded subscribers run
        // after the teardown.
        world.FlushDestroys();
        sceneUnloaded.OnNext(op.sceneName);
        return;
    }
    const Builder* builder = nullptr;
    for (auto& e : _builders)
        if (e.name == op.sceneName) builder = &e.builder;
    if (!builder) {
        Log::Error("Scene '" + op.sceneName + "' cannot be loaded: no builder is registered under that name");
        op.failed = true;
        return;
    }
    Builder build = *builder;  // a builder may register scenes
    Scene& scene = world.CreateScene(op.sceneName);
    Scene* previous = &world.activeScene();
    {
        // The block closes the tree build before sceneLoaded fires, and the previous active scene
        // is restored before the build closes.
        ObjectTreeBuild tree;
        world.SetActiveScene(&scene);
        try {
            build(scene);
        } catch (const std::exception& e) {
            Log::Exception(e);
            // The scene stays with whatever was built before the throw; op.scene is still set and
            // sceneLoaded still fires.
            op.failed = true;
        }
        world.SetActiveScene(previous == &world.persistentScene() ? nullptr : previous);
    }
    op.scene = &scene;
    sceneLoaded.OnNext(&scene);
}

void SceneManager::RunDue(int64_t frame) {
    // Index loop: completions may request further operations (due in a later frame).
    for (size_t i = 0; i < _pending.size(); ++i) {
        if (_pending[i]->dueFrame > frame) continue;
        // Completing may append to _pending and move its storage, so the operation is held and
        // taken out of the list first.
        std::shared_ptr<SceneOperation> op = _pending[i];
        _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(i));
        // The next entry has slid into slot i. At i = 0 this wraps around, and the loop's ++i
        // brings it back to 0.
        --i;
        Complete(*op);
    }
}

// Dropped operations stay not done for callers that still hold them.
void SceneManager::Clear() {
    _pending.clear();
    _builders.clear();
}

}  // namespace Engine
