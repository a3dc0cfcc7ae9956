#include "game/content/GameContent.h"

#include <map>
#include <ostream>

#include "engine/assets/PackManifest.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineController.h"
#include "game/content/AudioClipAsset.h"
#include "game/content/ContentRules.h"
#include "game/content/GameSettingsConfig.h"
#include "game/content/LevelFile.h"
#include "game/content/PoolTemplateData.h"
#include "game/enemies/EnemyContentTypes.h"
#include "game/environment/EnvironmentContent.h"
#include "game/frame/Pooling/AutoPooler.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/frame/Pooling/PoolingPreWarmer.h"
#include "game/fx/AmbientSFXData.h"
#include "game/hands/HandsContentTypes.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/levels/LevelRunContent.h"
#include "game/levels/LevelSpawner.h"
#include "game/levels/LocationConfig.h"
#include "game/profile/GameSettings.h"

namespace Content {

using namespace Engine::Assets;

namespace {
// The manifest's layer table names the physics layers before anything reads a layer name.
void ApplyLayerTable(const PackManifest& manifest, ContentErrors& errors) {
    std::map<std::string, int32_t> seen;
    std::map<int32_t, std::string> numbers;
    for (size_t i = 0; i < manifest.layers.size(); ++i) {
        const LayerName& entry = manifest.layers[i];
        std::string at = "/layers/" + std::to_string(i);
        if (auto [it, fresh] = seen.emplace(entry.name, entry.layer); !fresh) {
            errors.Error(manifest.file(), at + "/name",
                         "layer name \"" + entry.name + "\" is already layer " + std::to_string(it->second));
            continue;
        }
        if (auto [it, fresh] = numbers.emplace(entry.layer, entry.name); !fresh) {
            errors.Error(manifest.file(), at + "/layer",
                         "layer " + std::to_string(entry.layer) + " is already named \"" + it->second + "\"");
            continue;
        }
        if (entry.layer >= 0 && entry.layer < Engine::Layers::Count && !entry.name.empty())
            Engine::Layers::SetLayerName(entry.layer, entry.name);
    }
}
}  // namespace

void RegisterGameContent(GameContentTypes& t) {
    t.assets.SetManifestHook(ApplyLayerTable);
    t.components.Register<Engine::Spline>("Spline");
    t.components.Register<Engine::BoxCollider>("BoxCollider");
    t.components.Register<Engine::SphereCollider>("SphereCollider");
    t.components.Register<Engine::CapsuleCollider>("CapsuleCollider");
    t.components.Register<Engine::Rigidbody>("Rigidbody");
    t.components.Register<Engine::SplineController>("SplineController");
    t.components.Register<GameSettings>("GameSettings");
    t.components.Register<Levels::LevelSpawner>("LevelSpawner");
    t.components.Register<Levels::DynamicObjectsHandler>("DynamicObjectsHandler");
    t.components.Register<Pooling::GenericPooler>("GenericPooler");
    t.components.Register<Pooling::AutoPooler>("AutoPooler");
    t.components.Register<Pooling::PoolingPreWarmer>("PoolingPreWarmer");

    t.assets.Register<Data::GameSettingsConfig>("GameSettingsConfig");
    t.assets.Register<Engine::Material>("Material");
    AudioClipAsset::RegisterWith(t.assets);
    t.assets.Register<FX::SFX::AmbientSFXData>("AmbientSFXData");
    t.assets.Register<LevelFile>("LevelData");
    t.assets.Register<Data::Levels::LocationConfig>("LocationConfig");
    t.assets.Register<Data::Levels::LocationOrderConfig>("LocationOrderConfig");
    Enemies::RegisterEnemyContent(t);
    Envirnoment::RegisterEnvironmentContent(t);
    Hands::RegisterHandsContent(t);
    Levels::RegisterLevelRunComponents(t.components);
    Template::RegisterWith(t.assets, t.components);
    AddContentRules(t.assets, t.components);
}

GameContentTypes& GameContentTypes::Get() {
    static GameContentTypes types;
    static bool filled = (RegisterGameContent(types), true);
    (void)filled;
    return types;
}

std::unique_ptr<AssetDatabase> LoadPack(const IPackSource& source, ContentErrors& errors) {
    return AssetDatabase::Load(source, GameContentTypes::Get().assets, errors);
}

Engine::GameObject* BuildPersistentScene(const AssetDatabase& pack) {
    const Template* scene = pack.manifest() ? pack.manifest()->persistentScene.get() : nullptr;
    if (!scene) {
        Engine::Log::Error("Content:: The pack names no persistent scene");
        return nullptr;
    }
    Engine::World& world = Engine::World::Get();
    Engine::Scene* before = &world.activeScene();
    world.SetActiveScene(&world.persistentScene());
    Engine::GameObject* root = Engine::Instantiate(*scene);
    for (const auto& part : pack.manifest()->persistentTemplates)
        if (part) Engine::Instantiate(*part.get());
    world.SetActiveScene(before == &world.persistentScene() ? nullptr : before);
    return root;
}

int ValidateContent(const std::string& dir, std::ostream& out, std::ostream& err) {
    DirectoryPackSource source(dir);
    if (!source.exists()) {
        err << dir << ": not a directory\n";
        return 1;
    }
    ContentErrors errors;
    auto pack = LoadPack(source, errors);
    for (auto& e : errors.entries()) err << e.ToString() << "\n";
    if (errors.HasErrors()) {
        err << dir << ": " << errors.errorCount() << (errors.errorCount() == 1 ? " error" : " errors")
            << "\n";
        return 1;
    }
    out << dir << ": ok, " << pack->size() << " assets in " << pack->fileCount() << " files";
    if (errors.warningCount() > 0) out << ", " << errors.warningCount() << " warnings";
    if (!GameContentTypes::Get().components.AnyHasTag(kEnemyTag))
        out << " (enemy placement not checked: the game has no enemy type yet)";
    out << "\n";
    return 0;
}

}  // namespace Content
