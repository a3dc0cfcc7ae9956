#pragma once
// SpellHandController: the hand controller that runs spells. It takes the casts of the spells its
// books list, picks the hand power linked to each spell and a target, and drives the power through
// a cast phase and an active phase (ActiveSpellController), queueing at most one further spell
// while one runs (a later cast replaces the queued one). While the player draws, the casting hand
// follows the stroke through its gesture repeater, which stays disabled while a spell runs.
//
// The rig keeps it in a list of its own, so it is always in control during a level whatever hands
// are selected, and resets and hides it with the other controllers.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/core/Rx.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/frame/UpdateContracts.h"
#include "game/hands/Aim.h"
#include "game/hands/AimHand.h"
#include "game/hands/Detection/Detector.h"
#include "game/hands/Detection/RaySphereDetector.h"
#include "game/hands/HandConfig.h"
#include "game/hands/HandController.h"
#include "game/spells/GestureRepeater.h"
#include "game/spells/SpellBookData.h"
#include "game/spells/SpellDataBase.h"
#include "game/spells/SpellHandAnimator.h"

namespace Data::Contracts {
class IDamagable;
}

class SpellHandController final : public Hands::HandController, public UpdateSys::IFixedUpdatable {
public:
    static constexpr int kBufferSize = 50;

    // Which hand power performs which spell.
    struct HandSpellLink {
        Engine::Assets::AssetRef<SpellDataBase> Spell;
        Engine::Ref<Hands::AimHand> Hand;

        // The spell's id, or "" without a spell.
        std::string SpellId() const { return Spell ? Spell->Id() : std::string(); }

        template <class V>
        void Reflect(V& v) {
            v("Spell", Spell, {.nonEmpty = true});
            v("Hand", Hand, {.nonEmpty = true});
        }
    };

    // A cast: the spell and the world point it was cast at.
    struct SpellInfo {
        const SpellDataBase* Spell = nullptr;
        Engine::Vector3 AimPoint;
    };

    // The running spell's phases: cast, active, then none (the queued spell starts, or the done
    // event fires).
    class ActiveSpellController {
    public:
        enum class ESpellState : int32_t { Cast = 0, Active = 1, None = 2 };

        std::optional<SpellInfo> ActiveSpell;
        std::optional<SpellInfo> NextSpell;
        Engine::Ref<Engine::Transform> Target;
        Engine::Ref<Hands::AimHand> Hand;
        float CastTimer = 0;
        float SpellTimer = 0;
        // The hand aims on every step of the active phase, else once as the cast ends.
        bool TakeAimEveryTick = false;
        Engine::Ref<Hands::Aim> Aim;
        Engine::Subject<SpellInfo> NextCallback;
        Engine::Subject<Engine::Unit> DoneCallback;

        // Ends the hand's aiming, forgets the hand and both spells; phase None without an event.
        void Reset();
        // One physics step of `dt` seconds.
        void Update(float dt);
        // Entering None raises NextCallback with the queued spell, else DoneCallback.
        void ChangeState(ESpellState newState);
        ESpellState State() const { return m_State; }

    private:
        ESpellState m_State = ESpellState::None;
    };

    SpellHandController() = default;
    std::string TypeName() const override { return "SpellHandController"; }
    SPELLRAIL_CLONABLE(SpellHandController)

    std::string HandId() const override { return m_HandConfig ? m_HandConfig->Id() : std::string(); }
    void SetHandSkin(const Data::Skins::HandSkinConfig* config) override;
    using HandController::SetHandSkin;
    void ToggleControl(bool state) override;
    // Cancels the running and the queued spell.
    void ResetAim() override { _run.m_SpellController.Reset(); }
    void OnSystemFixedUpdate(float deltaTime) override;

    // Runs or queues the spell, when a valid book knows the id (else another controller may run it).
    void EnqueueSpell(const std::string& spellId, Engine::Vector3 aimPoint);
    // The first valid book that knows the id (a spell id or a gesture id) answers.
    bool TryGetSpell(const std::string& spellId, const SpellDataBase*& spell) const;
    void ActivateSpell(const SpellDataBase* data, Engine::Vector3 aimPoint);
    void ActivateSpell(const SpellInfo& data) { ActivateSpell(data.Spell, data.AimPoint); }
    // The living damageable along the ray toward the spell's aim point nearest the controller.
    Engine::Transform* GetAimedTarget();
    // The nearest living damageable around the hand, enemies and gear before obstacles.
    Engine::Transform* GetNearestTarget();
    void FillHands();

    const ActiveSpellController& Spells() const { return _run.m_SpellController; }
    bool ControlEnabled() const { return _run.m_Enabled; }

    // Set in code (tools, tests); before the object wakes.
    struct Parts {
        std::vector<const SpellBookData*> validSpells;
        Hands::Aim* aim = nullptr;
        Hands::Detection::RaySphereDetector* aimingDetector = nullptr;
        Hands::Detection::OverlapDetector* aimlessDetector = nullptr;
        const Data::Hands::HandConfig* handConfig = nullptr;
        GestureRepeater* handCast = nullptr;
        SpellHandAnimator* animator = nullptr;
        std::vector<HandSpellLink> hands;
    };
    void Set(const Parts& parts);

    template <class V>
    void Reflect(V& v) {
        HandController::Reflect(v);
        v("m_Animator", m_Animator);
        v("m_ValidSpells", m_ValidSpells, {.nonEmpty = true});
        v("m_Aim", m_Aim, {.nonEmpty = true});
        v("m_HandRenderer", m_HandRenderer);
        v("m_AimingDetector", m_AimingDetector, {.nonEmpty = true});
        v("m_AimlessDetector", m_AimlessDetector, {.nonEmpty = true});
        v("m_HandConfig", m_HandConfig, {.nonEmpty = true});
        v("m_HandCast", m_HandCast);
        v("m_Hands", m_Hands);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The object a target search keeps for a damageable: an enemy's middle spine, else its root.
    static Engine::Transform* TargetObject(const Data::Contracts::IDamagable& damagable);
    void EnableHandCast();

    Engine::Ref<SpellHandAnimator> m_Animator;
    std::vector<Engine::Assets::AssetRef<SpellBookData>> m_ValidSpells;
    Engine::Ref<Hands::Aim> m_Aim;
    Engine::Ref<Engine::Renderer> m_HandRenderer;
    Engine::Ref<Hands::Detection::RaySphereDetector> m_AimingDetector;
    Engine::Ref<Hands::Detection::OverlapDetector> m_AimlessDetector;
    Engine::Assets::AssetRef<Data::Hands::HandConfig> m_HandConfig;
    Engine::Ref<GestureRepeater> m_HandCast;
    std::vector<HandSpellLink> m_Hands;

    // Runtime state: a copy starts with its own.
    struct RunState {
        std::map<std::string, Engine::Ref<Hands::AimHand>> m_HandsTable;
        ActiveSpellController m_SpellController;
        bool m_Enabled = false;
        std::array<Engine::RaycastHit, kBufferSize> m_Hits{};
        std::array<Engine::Collider*, kBufferSize> m_Colliders{};
        // Never filled: no spell is refused for a cooldown.
        std::map<std::string, float> m_CooldownTable;
    };
    Engine::FreshOnCopy<RunState> _run;
};
