/*
 * Offers debug buttons and number fields that change the profile or fire the Hub signals the game
 * reacts to. The constructor registers them under ContainerName with actions that capture this
 * object, and the destructor withdraws them, so none outlives it. Spell options are added
 * separately through AddUnlockAllSpellsOption, once the spells are known to the caller.
 * InstallDebugOptions creates the one instance from a startup hook.
 */
#include "game/analytics/DebugOptions.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/services/DebugOptions.h"
#include "game/enemies/Enemy.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/hands/HandConfig.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/Saturating.h"
#include "game/spells/SpellDataBase.h"

namespace Analytics {

using Data::Hub;
using Engine::DebugOption;
using Engine::DebugOptionRegistry;
using Profile::PlayerProfile;
using SignalsFramework::SignalExt::Fire;

namespace {
// A container of its own, which the destructor leaves registered. Its actions capture spell
// pointers and not the DebugOptions object, so they do not depend on it.
constexpr const char* kSpellsContainer = "DebugOptions.Spells";
constexpr int64_t kCurrencyStep = 1000;
}  // namespace

DebugOptions::DebugOptions() {
    _current = this;
    Register();
}

DebugOptions::~DebugOptions() {
    DebugOptionRegistry::Unregister(ContainerName);
    // A newer instance may have taken over _current; only the instance it still points to clears
    // it.
    if (_current == this) _current = nullptr;
}

void DebugOptions::Register() {
    auto button = [](const char* category, const char* name, int priority, std::function<void()> action) {
        DebugOption o;
        o.category = category;
        o.name = name;
        o.sortPriority = priority;
        o.action = std::move(action);
        return o;
    };
    // Both number options are one-based, from 1 to 1000 in steps of 1. LoadSpecifiedLevel converts
    // them to zero-based indices.
    auto number = [](const char* name, int priority, std::function<double()> get,
                     std::function<void(double)> set) {
        DebugOption o;
        o.category = Levels;
        o.name = name;
        o.sortPriority = priority;
        o.get = std::move(get);
        o.set = std::move(set);
        o.increment = 1;
        o.min = 1;
        o.max = 1000;
        return o;
    };
    std::vector<DebugOption> options;
    options.push_back(button(Currency, "+1000", 0, [this] { AddCurrency(); }));
    options.push_back(button(Currency, "-1000", 1, [this] { SubtractCurrency(); }));
    options.push_back(button(Levels, "CompleteLevel", 0, [this] { CompleteLevel(); }));
    options.push_back(button(Levels, "FailLevel", 1, [this] { FailLevel(); }));
    options.push_back(number(
        "SpecifiedLocation", 2, [this] { return double(_specifiedLocation); },
        [this](double v) { SetSpecifiedLocation(static_cast<uint32_t>(v)); }));
    options.push_back(number(
        "SpecifiedLevel", 3, [this] { return double(_specifiedLevel); },
        [this](double v) { SetSpecifiedLevel(static_cast<uint32_t>(v)); }));
    options.push_back(button(Levels, "LoadSpecifiedLevel", 4, [this] { LoadSpecifiedLevel(); }));
    options.push_back(button(Gameplay, "KillEnemies", 0, [this] { KillEnemies(); }));
    options.push_back(button("Hands", "UnlcokAllHands", 0, [this] { UnlcokAllHands(); }));
    DebugOptionRegistry::Register(ContainerName, std::move(options));
}

// Announces the new value by its property name, whether the change came from the option or from
// code.
void DebugOptions::SetSpecifiedLocation(uint32_t value) {
    _specifiedLocation = value;
    PropertyChanged.OnNext("SpecifiedLocation");
}

void DebugOptions::SetSpecifiedLevel(uint32_t value) {
    _specifiedLevel = value;
    PropertyChanged.OnNext("SpecifiedLevel");
}

void DebugOptions::AddCurrency() {
    PlayerProfile::SetSoftCurrency(Profile::SaturatingAdd(PlayerProfile::SoftCurrency(), kCurrencyStep));
    // Fired after the balance is stored, so a listener that reads the profile sees the new amount.
    Fire(Hub::ForceRefreshSoftCurrency);
}

// A balance of 300 gives -700, which ends up as 0.
void DebugOptions::SubtractCurrency() {
    // The setter stores a negative balance as 0.
    PlayerProfile::SetSoftCurrency(Profile::SaturatingSubtract(PlayerProfile::SoftCurrency(), kCurrencyStep));
    Fire(Hub::ForceRefreshSoftCurrency);
}

void DebugOptions::CompleteLevel() {
    // Progress goes first: AnalyticsTracker remembers it, so a level end that follows is reported
    // with 100.
    Fire(Hub::LevelProgressChanged, 1.0f);
    Fire(Hub::PlayerFinished);
}

void DebugOptions::FailLevel() {
    Fire(Hub::EnemyAttack);
}

void DebugOptions::LoadSpecifiedLevel() {
    // The setters store negative indices as 0; the level sequence clamps indices past the catalogue.
    PlayerProfile::SetActualLocationIndex(static_cast<int32_t>(int64_t{_specifiedLocation} - 1));
    // Level 3 becomes index 2. Widening to 64 bits first makes an unsigned 0 become -1, where
    // 32-bit unsigned arithmetic would wrap to 4294967295.
    PlayerProfile::SetLocationLevelIndex(static_cast<int32_t>(int64_t{_specifiedLevel} - 1));
    Fire(Hub::RequestLobbyTransition);
}

void DebugOptions::KillEnemies() {
    auto* manager = Engine::FindObjectOfType<Levels::LevelManager>();
    Levels::ControlPoint* point = manager ? manager->CurrentControlPoint() : nullptr;
    // Nothing to do without a level manager or while no control point is current.
    if (!point) return;
    // A copy: a death may change the point's list.
    const std::vector<Engine::Ref<Enemies::Enemy>> enemies = point->AllEnemies();
    // Damage equal to the current health is dealt to each enemy. The reference is tested on every
    // turn because an earlier death may have removed a later enemy.
    for (const auto& enemy : enemies)
        if (enemy) enemy->TakeDamage(enemy->CurrentHealth(), Data::Elements::ElementType::Other);
}

void DebugOptions::UnlcokAllHands() {
    for (std::string_view id : Data::Hands::HandConfig::AllHandIds) UnlockHand(std::string(id));
}

void DebugOptions::UnlockHand(const std::string& id) {
    // A hand already unlocked is neither marked as new again nor announced a second time.
    if (PlayerProfile::UnlockedHandIds().Contains(id)) return;
    PlayerProfile::UnlockedHandIds().Add(id);
    PlayerProfile::NewHandsIds().Add(id);
    Fire(Hub::HandUnlocked, id);
}

void DebugOptions::UnlockSpell(const SpellDataBase* spell) {
    // Lets callers pass null or already unlocked spells, so the unlock-all action can run
    // repeatedly without firing SpellUnlocked twice for a spell.
    if (!spell || PlayerProfile::SpellUnlocked(spell->Id())) return;
    PlayerProfile::UnlockedSpells().Add(spell->Id());
    Fire(Hub::SpellUnlocked, spell);
}

void DebugOptions::AddUnlockAllSpellsOption(std::span<const SpellDataBase* const> spells) {
    // The actions run long after this call, when the caller's span may be gone, so the list is
    // copied. The spells themselves are held by pointer and must outlive the options.
    std::vector<const SpellDataBase*> all(spells.begin(), spells.end());
    std::vector<DebugOption> options;
    DebugOption every;
    every.category = "Spells";
    every.name = "Unlock all spells";
    every.sortPriority = 0;
    every.action = [all] {
        for (const SpellDataBase* spell : all) UnlockSpell(spell);
    };
    options.push_back(std::move(every));
    for (const SpellDataBase* spell : all) {
        // The name below needs the spell's id, so null entries get no button.
        if (!spell) continue;
        DebugOption one;
        one.category = "Spells";
        one.name = "Unlock '" + spell->Id() + "' spell";
        // Sorts the single-spell buttons after the unlock-all one, which has 0.
        one.sortPriority = 1;
        one.action = [spell] { UnlockSpell(spell); };
        options.push_back(std::move(one));
    }
    DebugOptionRegistry::Register(kSpellsContainer, std::move(options));
}

void InstallDebugOptions(Engine::Runtime& runtime) {
    runtime.AddStartupHook(Engine::StartupStage::AfterFirstScene, [] {
        // Lives until the process ends; a new runtime (tests) replaces it.
        static std::unique_ptr<DebugOptions> options;
        // The old instance must go before the new one is built. Otherwise its destructor would run
        // after the new registration and remove the options both keep under the same container
        // name.
        options.reset();
        options = std::make_unique<DebugOptions>();
    });
}

}  // namespace Analytics
