#pragma once
// DebugOptions: the testers' options (currency, levels, gameplay, hands, spells), listed by the debug
// options panel through the engine's option registry. The options change the profile and fire hub
// signals exactly as the game itself would. Development builds create and register it once the
// first scene has loaded; release builds never do.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Rx.h"

class SpellDataBase;

namespace Engine {
class Runtime;
}

namespace Analytics {

class DebugOptions {
public:
    static constexpr const char* Currency = "Currency";
    static constexpr const char* Levels = "Levels";
    static constexpr const char* Gameplay = "Gameplay";
    // The registry's name for this container.
    static constexpr const char* ContainerName = "DebugOptions";

    DebugOptions();
    ~DebugOptions();
    DebugOptions(const DebugOptions&) = delete;
    DebugOptions& operator=(const DebugOptions&) = delete;

    // The live instance, or nullptr.
    static DebugOptions* Current() { return _current; }

    // 1-based; both 1 at creation.
    uint32_t SpecifiedLocation() const { return _specifiedLocation; }
    void SetSpecifiedLocation(uint32_t value);
    uint32_t SpecifiedLevel() const { return _specifiedLevel; }
    void SetSpecifiedLevel(uint32_t value);
    // Fires the property's name after a change, for the panel.
    Engine::Subject<std::string> PropertyChanged;

    void AddCurrency();       // "+1000"
    void SubtractCurrency();  // "-1000", stored as 0 below zero
    void CompleteLevel();
    void FailLevel();
    void LoadSpecifiedLevel();
    // Every enemy of the current control point takes its remaining health as damage.
    void KillEnemies();
    // Unlocks the game's hands in their debug order.
    void UnlcokAllHands();

    // A hand not owned yet becomes owned and new, and Hub::HandUnlocked fires; an owned one is left
    // alone.
    static void UnlockHand(const std::string& id);
    // A spell not unlocked yet is unlocked and Hub::SpellUnlocked fires.
    static void UnlockSpell(const SpellDataBase* spell);
    // Adds "Unlock all spells" and one "Unlock '<id>' spell" per spell to the panel ("Spells").
    static void AddUnlockAllSpellsOption(std::span<const SpellDataBase* const> spells);

private:
    void Register();

    static inline DebugOptions* _current = nullptr;
    uint32_t _specifiedLocation = 1;
    uint32_t _specifiedLevel = 1;
};

// Whether this is a development build, which offers the debug options (the SPELLRAIL_DEBUG_OPTIONS
// build setting; off in release builds).
#ifndef SPELLRAIL_DEBUG_OPTIONS
#define SPELLRAIL_DEBUG_OPTIONS 0
#endif
inline constexpr bool DebugOptionsBuilt = SPELLRAIL_DEBUG_OPTIONS != 0;

// Creates the options once the first scene has loaded, for the runtime's life; a development build's
// start-up wiring calls it.
void InstallDebugOptions(Engine::Runtime& runtime);

}  // namespace Analytics
