#pragma once
// SceneManager: additive scenes loaded and unloaded by name from registered builders, next to the
// persistent scene. Operations never complete inside the call: a load or unload requested in frame
// F completes at the start of frame F + frames (1 for the plain calls; requested before the first
// frame: in frame `frames`). Several operations may be in flight; they complete in request order.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Rx.h"

namespace Engine {

class Scene;

struct SceneOperation {
    std::string sceneName;
    bool isLoad = true;
    int64_t dueFrame = 0;
    bool isDone = false;
    bool failed = false;     // unknown scene, nothing to unload, or the builder threw
    Scene* scene = nullptr;  // the loaded scene, once done
};
using SceneOperationRef = std::shared_ptr<const SceneOperation>;

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static constexpr int kDefaultAsyncFrames = 3;

    // A builder fills a fresh scene with objects; it runs inside an ObjectTreeBuild with the new
    // scene active, so the Awakes follow once the whole scene exists. Registering again replaces.
    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;

    SceneOperationRef LoadScene(std::string name) { return Enqueue(std::move(name), true, 1); }
    SceneOperationRef LoadSceneAsync(std::string name, int frames = kDefaultAsyncFrames) {
        return Enqueue(std::move(name), true, frames);
    }
    // Unloads the earliest loaded scene of that name (never the persistent scene).
    SceneOperationRef UnloadScene(std::string name) { return Enqueue(std::move(name), false, 1); }
    SceneOperationRef UnloadSceneAsync(std::string name, int frames = kDefaultAsyncFrames) {
        return Enqueue(std::move(name), false, frames);
    }

    Scene* GetSceneByName(std::string_view name) const;
    Scene& persistentScene() const;
    size_t pendingCount() const { return _pending.size(); }

    // After the scene's Awakes and OnEnables.
    Subject<Scene*> sceneLoaded;
    // After the scene's objects are torn down.
    Subject<std::string> sceneUnloaded;

    // --- the runtime ---
    void SetFrameSource(std::function<int64_t()> currentFrame) { _currentFrame = std::move(currentFrame); }
    // Builds a scene now (start-up only).
    Scene* LoadNow(const std::string& name);
    void RunDue(int64_t frame);
    void Clear();

private:
    SceneOperationRef Enqueue(std::string name, bool load, int frames);
    void Complete(SceneOperation& op);
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::vector<Entry> _builders;
    std::vector<std::shared_ptr<SceneOperation>> _pending;
    std::function<int64_t()> _currentFrame;
};

}  // namespace Engine
