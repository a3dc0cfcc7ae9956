// The built-in player's cost and pace: a whole content level played from a new profile through the
// touch input (lobby tap, every fight, the win screen), on the headless loop at 60 frames a second of
// game time. Reported per level: the wall time, the frames it took and the cost of a frame, with the
// player's own share of it (its look at the screen and its touches) measured apart.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/autoplay/AutoPlayer.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/PackSource.h"
#include "engine/core/ModuleState.h"
#include "engine/core/Random.h"
#include "engine/testing/Headless.h"
#include "game/analytics/AdvertisingAdapter.h"
#include "game/content/GameContent.h"
#include "game/content/GameInstall.h"
#include "game/frame/Hub.h"
#include "game/frame/UpdateSystem.h"
#include "game/profile/PlayerProfile.h"

namespace {

constexpr int kMaxFrames = 60 * 120;  // two minutes of game time: far more than a level takes

struct Game {
    Game() {
        Engine::ModuleState::ResetAll();
        Engine::Assets::ContentErrors errors;
        pack =
            Content::LoadPack(Engine::Assets::DirectoryPackSource(SPELLRAIL_SOURCE_DIR "/content"), errors);
        engine = std::make_unique<Engine::Testing::Headless>();
        Content::InstallGame(engine->runtime(), *pack);
        player = std::make_unique<Autoplay::AutoPlayer>(engine->runtime(), engine->touches(),
                                                        Autoplay::AutoPlayerSettings{.seed = 1});
        // Seeded where `spellrail --seed 1` seeds: after the set-up, before the first frame.
        Engine::Random::Seed(1);
        engine->Boot();
        ads = std::make_unique<Analytics::AdvertisingAdapter>();
        completed = Data::Hub::LevelComplete.Subscribe([this](const Engine::Unit&) { ++levels; });
    }
    ~Game() {
        completed.Dispose();
        ads.reset();
        player.reset();
        engine.reset();
    }
    std::unique_ptr<Engine::Assets::AssetDatabase> pack;
    std::unique_ptr<Engine::Testing::Headless> engine;
    std::unique_ptr<Autoplay::AutoPlayer> player;
    // The simulated ad network answers the win screen's videos and interstitials, as in the game.
    std::unique_ptr<Analytics::AdvertisingAdapter> ads;
    Engine::Disposable completed;
    int levels = 0;
};

// The first level of a new profile, from boot to LevelComplete; the game's set-up is not timed.
void BM_PlayFirstLevel(benchmark::State& state) {
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>();
        state.ResumeTiming();
        int n = 0;
        while (game->levels == 0 && n < kMaxFrames) {
            game->engine->Frame();
            ++n;
        }
        frames += n;
        state.PauseTiming();
        const bool won = game->levels > 0;
        game.reset();
        state.ResumeTiming();
        if (!won) {
            state.SkipWithError("the level was not won");
            break;
        }
    }
    state.counters["frames_per_level"] =
        static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["time_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayFirstLevel)->Unit(benchmark::kMillisecond);

// The headless pace: six levels of a new profile played with seed 1, as `spellrail --headless
// --autoplay --levels 6 --seed 1` plays them, timed on the wall clock. Reported as game time over
// wall time (how many times faster than real time the game runs headless).
void BM_PlaySixLevelsPace(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        int n = 0;
        while (game->levels < 6 && n < 6 * kMaxFrames) {
            game->engine->Frame();
            ++n;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += n * game->engine->dt();
        state.PauseTiming();
        const bool won = game->levels == 6;
        game.reset();
        state.ResumeTiming();
        if (!won) {
            state.SkipWithError("the six levels were not won");
            break;
        }
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_PlaySixLevelsPace)->Unit(benchmark::kMillisecond)->UseRealTime();

// The player's own look at the screen and its decision, mid-fight on the first level.
void BM_PlayerThinkMidFight(benchmark::State& state) {
    Game game;
    int n = 0;
    while (game.player->aims() == 0 && n < kMaxFrames) {
        game.engine->Frame();
        ++n;
    }
    if (game.player->aims() == 0) {
        state.SkipWithError("the player never aimed");
        return;
    }
    for (auto _ : state) game.player->Think();
}
BENCHMARK(BM_PlayerThinkMidFight)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
