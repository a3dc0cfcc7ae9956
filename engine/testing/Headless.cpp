#include "engine/testing/Headless.h"

#include <cmath>

#include "engine/core/ModuleState.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/runtime/EngineModules.h"
#include "engine/services/Analytics.h"
#include "engine/services/FileSystem.h"
#include "engine/services/Haptics.h"

namespace Engine::Testing {

Headless::Headless(HeadlessOptions options)
    : _options(std::move(options)),
      _files(std::make_unique<MemoryFileSystem>()),
      _haptics(std::make_unique<RecordingHaptics>()),
      _analytics(std::make_unique<RecordingAnalyticsSink>()),
      _touches(std::make_unique<ScriptedTouchSource>()) {
    RuntimeSettings settings;
    settings.fixedDeltaTime = _options.fixedDeltaTime;
    settings.utcStart = _options.utcStart;
    settings.tickStart = _options.tickStart;
    settings.firstScene = _options.firstScene;
    settings.dataDirectory = _options.dataDirectory;
    // Ids restart, after the old objects' teardown, so two runs of the same test name the same
    // objects alike.
    ModuleState::ResetAll();
    Object::ResetIdCounter();
    _runtime = std::make_unique<Runtime>(std::move(settings));
    Random::Seed(_options.seed);
    if (!_options.dataDirectory.empty()) _files->CreateDirectories(_options.dataDirectory);
    FileSystem::Install(_files.get());
    Haptics::Install(_haptics.get());
    Analytics::Install(_analytics.get());
    application().SetUrlOpener(&_urls);
    InstallEngineModules(*_runtime);
    Input::SetTouchSource(_touches.get());
}

Headless::~Headless() {
    // Goes first, while the file system, haptics and analytics are still installed, so that
    // anything torn down with it can still reach them.
    _runtime.reset();
    FileSystem::Install(nullptr);
    Haptics::Install(nullptr);
    Analytics::Install(nullptr);
    ModuleState::ResetAll();
}

void Headless::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void Headless::Seconds(double seconds) {
    // Written as a negation so that NaN is rejected as well as zero and negative values.
    if (!(seconds > 0)) return;
    // The small slack keeps 0.5 s at 1/60 s from becoming 31 frames through rounding.
    Frames(static_cast<int>(std::ceil(seconds / _options.dt - 1e-6)));
}

bool Headless::Until(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // The frame comes before the test, so a condition that already holds still costs one
        // frame, and a maxFrames of 0 returns false without calling pred.
        Frame();
        if (pred()) return true;
    }
    return false;
}

}  // namespace Engine::Testing
