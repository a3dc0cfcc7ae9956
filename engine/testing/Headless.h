#pragma once
// Headless: a fresh engine per test. It creates the Runtime (so the world, routines and clock start
// clean), seeds the random generator, installs the memory file system and recording stand-ins for
// haptics, analytics and URL opening, a scripted touch source, wires the engine modules, and drives frames of
// a fixed length. Nothing reads the OS clock. One Headless at a time; destroying it tears everything down and
// resets every module's process-wide state (ModuleState), so the next test starts as a fresh process.

#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

namespace Engine {

class MemoryFileSystem;
class ScriptedTouchSource;
class RecordingHaptics;
class RecordingAnalyticsSink;

namespace Testing {

struct HeadlessOptions {
    double dt = 1.0 / 60.0;           // seconds per frame
    float fixedDeltaTime = 0.02f;     // seconds per fixed step
    int32_t seed = 1;                 // the engine random generator's seed
    double utcStart = 1'700'000'000;  // UTC seconds at start-up
    int64_t tickStart = 0;
    std::string dataDirectory = "/data";  // created in the memory file system
    std::string firstScene;               // registered scene to build at Boot (see RegisterScene)
};

class Headless {
public:
    explicit Headless(HeadlessOptions options = {});
    ~Headless();
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    Runtime& runtime() { return *_runtime; }
    Clock& clock() { return _runtime->clock(); }
    SceneManager& scenes() { return _runtime->scenes(); }
    Application& application() { return _runtime->application(); }
    Scene& persistentScene() { return World::Get().persistentScene(); }
    MemoryFileSystem& files() { return *_files; }
    RecordingHaptics& haptics() { return *_haptics; }
    RecordingAnalyticsSink& analytics() { return *_analytics; }
    RecordingUrlOpener& urls() { return _urls; }
    // Installed as the input module's source; actions are stamped with frame numbers.
    ScriptedTouchSource& touches() { return *_touches; }
    double dt() const { return _options.dt; }

    // Runs the start-up (also done by the first frame).
    void Boot() { _runtime->Boot(); }
    void Frame() { _runtime->Frame(_options.dt); }
    void Frames(int n);
    // Enough frames for `seconds` of game time to pass (rounded up to whole frames).
    void Seconds(double seconds);
    // Frames until `pred` holds after a frame, at most `maxFrames`; false when the cap was hit.
    bool Until(const std::function<bool()>& pred, int maxFrames = 10'000);

private:
    HeadlessOptions _options;
    std::unique_ptr<MemoryFileSystem> _files;
    std::unique_ptr<RecordingHaptics> _haptics;
    std::unique_ptr<RecordingAnalyticsSink> _analytics;
    RecordingUrlOpener _urls;
    std::unique_ptr<ScriptedTouchSource> _touches;
    std::unique_ptr<Runtime> _runtime;
};

}  // namespace Testing
}  // namespace Engine
