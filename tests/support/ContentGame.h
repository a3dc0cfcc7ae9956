#pragma once
// The game as the executable installs it, on a headless engine: the default content pack (or another
// directory or pack source) and the game's start-up wiring, with the save in the memory file system under
// /data. The hub, the update system and the profile start clean and are cleaned again at the end.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/PackSource.h"
#include "engine/core/ModuleState.h"
#include "engine/testing/Headless.h"
#include "game/content/GameContent.h"
#include "game/content/GameInstall.h"
#include "game/frame/Hub.h"
#include "game/frame/UpdateSystem.h"
#include "game/profile/PlayerProfile.h"

namespace TestSupport {

class ContentGame {
public:
    explicit ContentGame(Engine::Testing::HeadlessOptions options = {},
                         const std::string& contentDir = SPELLRAIL_SOURCE_DIR "/content")
        : ContentGame(Engine::Assets::DirectoryPackSource(contentDir), options) {}
    // A pack from anywhere: the default one with a fixture file swapped in, for instance.
    explicit ContentGame(const Engine::Assets::IPackSource& source,
                         Engine::Testing::HeadlessOptions options = {}) {
        Engine::ModuleState::ResetAll();
        Engine::Assets::ContentErrors errors;
        _pack = Content::LoadPack(source, errors);
        if (errors.HasErrors()) {
            ADD_FAILURE() << errors.ToString();
            _pack.reset();
        }
        _headless = std::make_unique<Engine::Testing::Headless>(options);
        if (_pack) Content::InstallGame(_headless->runtime(), *_pack);
    }
    ~ContentGame() = default;
    ContentGame(const ContentGame&) = delete;
    ContentGame& operator=(const ContentGame&) = delete;

    bool loaded() const { return _pack != nullptr; }
    Engine::Testing::Headless& headless() { return *_headless; }
    const Engine::Assets::AssetDatabase& pack() const { return *_pack; }

private:
    std::unique_ptr<Engine::Assets::AssetDatabase> _pack;  // outlives the engine built from it
    std::unique_ptr<Engine::Testing::Headless> _headless;
};

}  // namespace TestSupport
