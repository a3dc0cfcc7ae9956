/*
 * Registers the engine's and the game's types with the asset loader, then uses them to load, check
 * and instantiate packs. GameContentTypes::Get fills one shared registry on first use, and
 * LoadPack reads through it. The manifest hook names the layers, and the registered rules add
 * their findings to the caller's error list. ValidateContent wraps this for a command-line style
 * check, while BuildPersistentScene needs a pack that is already loaded.
 */
#include "game/content/GameContent.h"

#include <map>
#include <ostream>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanoidPose.h"
#include "engine/anim/RagdollPuppet.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/assets/PackManifest.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineController.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/analytics/AnalyticsContent.h"
#include "game/content/ContentRules.h"
#include "game/enemies/EnemiesContent.h"
#include "game/environment/EnvironmentContent.h"
#include "game/frame/FrameContent.h"
#include "game/fx/FxContent.h"
#include "game/hands/HandsContent.h"
#include "game/levels/LevelsContent.h"
#include "game/profile/ProfileContent.h"
#include "game/spells/SpellsContent.h"
#include "game/tutorials/TutorialsContent.h"
#include "game/ui/UiContent.h"

namespace Content {

using namespace Engine::Assets;

namespace {
// The manifest's layer table names the physics layers before anything reads a layer name.
void ApplyLayerTable(const PackManifest& manifest, ContentErrors& errors) {
    // Both maps remember the first holder, so a clash is reported at the later entry, which is not
    // applied. For Ground as 8, Ground as 9 and Enemy as 8, the second entry fails on its name and
    // the third on its number, and only the first is set. The rejected 9 is not recorded, so a
    // later entry can still take it.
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
        // Only a number from 0 to Count - 1 with a non-empty name reaches the engine's table; any
        // other entry leaves the table as it was.
        if (entry.layer >= 0 && entry.layer < Engine::Layers::Count && !entry.name.empty())
            Engine::Layers::SetLayerName(entry.layer, entry.name);
    }
}

// Works for asset types that offer Problems(). Its messages carry no position, so each is reported
// at the root of the asset's source.
template <class T>
void CheckAll(const AssetDatabase& pack, ContentErrors& errors) {
    for (const T* c : pack.All<T>()) {
        DataValue at = pack.SourceOf(*c);
        for (auto& problem : c->Problems()) errors.Error(at.file(), at.path(), problem);
    }
}

// The engine's types that the game's templates and assets are made of.
void RegisterEngineContent(AssetTypes& assets, ComponentTypes& components) {
    assets.Register<Engine::Material>("Material");
    Engine::Mesh::RegisterWith(assets);
    assets.Register<Engine::AnimatorController>("AnimatorController");
    assets.Register<Engine::AnimatorOverrideController>("AnimatorOverrideController");
    assets.AddRule([](const AssetDatabase& pack, ContentErrors& errors) {
        CheckAll<Engine::AnimatorController>(pack, errors);
        CheckAll<Engine::AnimatorOverrideController>(pack, errors);
    });

    components.Register<Engine::Spline>();
    components.Register<Engine::SplineController>();
    components.Register<Engine::BoxCollider>();
    components.Register<Engine::SphereCollider>();
    components.Register<Engine::CapsuleCollider>();
    components.Register<Engine::MeshCollider>();
    components.Register<Engine::Rigidbody>();
    components.Register<Engine::Animator>();
    components.Register<Engine::TwoBoneIK>();
    components.Register<Engine::HumanoidPose>();
    components.Register<Engine::RagdollPuppet>();
    components.Register<Engine::NavMeshAgent>();
    components.Register<Engine::ParticleSystem>();
    components.Register<Engine::MeshRenderer>();
    components.Register<Engine::LineRenderer>();
    components.Register<Engine::TrailRenderer>();
    components.Register<Engine::Camera>();
    components.Register<Engine::Canvas>();
    components.Register<Engine::CanvasGroup>();
    components.Register<Engine::RectTransform>();
    components.Register<Engine::Image>();
    components.Register<Engine::Text>();
    components.Register<Engine::Button>();
    components.Register<Engine::ScrollRect>();
    components.Register<Engine::RectMask2D>();
    components.Register<Engine::TweenAnimation>();
}
}  // namespace

// Meant to run once per registry, as Get does. The content rules keep a reference to t.components,
// so t must stay in place for as long as packs are loaded through t.assets.
void RegisterGameContent(GameContentTypes& t) {
    t.assets.SetManifestHook(ApplyLayerTable);
    RegisterEngineContent(t.assets, t.components);
    Pooling::RegisterFrameContent(t.assets, t.components);
    Profile::RegisterProfileContent(t.assets, t.components);
    FX::RegisterFxContent(t.assets, t.components);
    Spells::RegisterSpellsContent(t.assets, t.components);
    Hands::RegisterHandsContent(t.assets, t.components);
    Enemies::RegisterEnemiesContent(t.assets, t.components);
    Envirnoment::RegisterEnvironmentContent(t.assets, t.components);
    Levels::RegisterLevelsContent(t.assets, t.components);
    Analytics::RegisterAnalyticsContent(t.assets, t.components);
    UI::RegisterUiContent(t.assets, t.components);
    Tutorials::RegisterTutorialsContent(t.assets, t.components);
    Template::RegisterWith(t.assets, t.components);
    AddContentRules(t.assets, t.components);
}

// The second static exists for its initialiser, which fills the registry on the first call only;
// C++ makes other threads wait until it is done. The registering functions must work on the
// reference they are given and not call Get, since re-entering a static's initialisation is
// undefined behaviour.
GameContentTypes& GameContentTypes::Get() {
    static GameContentTypes types;
    static bool filled = (RegisterGameContent(types), true);
    (void)filled;
    return types;
}

std::unique_ptr<AssetDatabase> LoadPack(const IPackSource& source, ContentErrors& errors) {
    return AssetDatabase::Load(source, GameContentTypes::Get().assets, errors);
}

// Instantiates the persistent scene and the manifest's persistent templates, and returns the root
// of the scene alone. Returns null, with the active scene untouched, if the pack has no manifest
// or the scene reference does not resolve. Each call creates a new set of objects.
Engine::GameObject* BuildPersistentScene(const AssetDatabase& pack) {
    const Template* scene = pack.manifest() ? pack.manifest()->persistentScene.get() : nullptr;
    if (!scene) {
        Engine::Log::Error("Content:: The pack names no persistent scene");
        return nullptr;
    }
    Engine::World& world = Engine::World::Get();
    Engine::Scene* before = &world.activeScene();
    // The persistent scene is made active for the time of the Instantiate calls, so that the new
    // objects belong to it rather than to the scene that was active before.
    world.SetActiveScene(&world.persistentScene());
    Engine::GameObject* root = Engine::Instantiate(*scene);
    for (const auto& part : pack.manifest()->persistentTemplates)
        if (part) Engine::Instantiate(*part.get());
    // Puts the earlier scene back. If that was the persistent scene itself, null is passed instead
    // of naming it as the active one.
    world.SetActiveScene(before == &world.persistentScene() ? nullptr : before);
    return root;
}

// The result suits a process exit code: 0 for a pack without errors, 1 for a missing directory or
// at least one error. Warnings alone do not fail a pack; with two of them the summary ends in ", 2
// warnings" and the result is still 0.
int ValidateContent(const std::string& dir, std::ostream& out, std::ostream& err) {
    DirectoryPackSource source(dir);
    if (!source.exists()) {
        err << dir << ": not a directory\n";
        return 1;
    }
    ContentErrors errors;
    std::unique_ptr<AssetDatabase> pack;
    try {
        pack = LoadPack(source, errors);
    } catch (const std::exception& e) {
        // The loader reports what it meets as content errors; this is the last line of defence.
        errors.Error(dir, "", std::string("the pack could not be read: ") + e.what());
    }
    // Entries are printed before the verdict, so warnings show up even for a pack that passes.
    for (auto& e : errors.entries()) err << e.ToString() << "\n";
    if (errors.HasErrors()) {
        err << dir << ": " << errors.errorCount() << (errors.errorCount() == 1 ? " error" : " errors")
            << "\n";
        return 1;
    }
    // The pack may be used from here on: a throwing load leaves it null, but the catch above adds
    // an error, and the function has then already returned.
    out << dir << ": ok, " << pack->size() << " assets in " << pack->fileCount() << " files";
    if (errors.warningCount() > 0) out << ", " << errors.warningCount() << " warnings";
    if (!GameContentTypes::Get().components.AnyHasTag(Enemies::kEnemyTag))
        out << " (enemy placement not checked: the game has no enemy type yet)";
    out << "\n";
    return 0;
}

}  // namespace Content
