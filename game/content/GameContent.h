#pragma once
// The game's content pack: every asset class and component type designer data may name, the
// pack's rules, loading, and the check behind `spellrail --validate-content DIR`.

#include <iosfwd>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"

namespace Content {

// The registries, filled once with everything the game knows.
// Not copyable: the rules and the template reader refer to `components` where it is.
struct GameContentTypes {
    GameContentTypes() = default;
    GameContentTypes(const GameContentTypes&) = delete;
    GameContentTypes& operator=(const GameContentTypes&) = delete;

    Engine::Assets::AssetTypes assets;
    Engine::Assets::ComponentTypes components;
    static GameContentTypes& Get();
};

// Fills `types` with the game's asset classes, component types and rules (Get() holds one filled
// set; tools and tests may fill their own and add to it).
void RegisterGameContent(GameContentTypes& types);

// Loads a pack with the game's types and rules; problems go to `errors`.
std::unique_ptr<Engine::Assets::AssetDatabase> LoadPack(const Engine::Assets::IPackSource& source,
                                                        Engine::Assets::ContentErrors& errors);

// Builds the pack's persistent scene (the manifest's "persistentScene" template) into the
// persistent scene; nullptr, with a logged error, when the pack names none.
Engine::GameObject* BuildPersistentScene(const Engine::Assets::AssetDatabase& pack);

// Checks the pack in directory `dir` without running it. Prints every error (and warning) to `err`,
// one per line as "file: /json/path: what was expected", and returns 1; or prints a one-line summary
// to `out` and returns 0.
int ValidateContent(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace Content
