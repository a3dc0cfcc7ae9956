#pragma once
// Hand motion repeaters: while the player draws a rune the casting hand mirrors the finger. The
// GestureRepeater on the casting hand takes the stroke's world points (forwarded by the spell hand
// controller) and hands them to the repeater controller of the kind the designers chose, or to the
// fallback when the hand carries none of that kind. The spell hand controller disables the
// repeater while a spell runs; a disabled repeater ignores every stroke.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Engine {
class Camera;
}

enum class ERepeaterType : int32_t { None = 0, MoveWand = 1, MoveHand = 2, IKHand = 3 };

template <>
struct Engine::Assets::EnumInfo<ERepeaterType> {
    static constexpr std::string_view What = "repeater type";
    static constexpr std::pair<ERepeaterType, std::string_view> Names[] = {
        {ERepeaterType::None, "None"},
        {ERepeaterType::MoveWand, "MoveWand"},
        {ERepeaterType::MoveHand, "MoveHand"},
        {ERepeaterType::IKHand, "IKHand"}};
};

class RepeaterControllerBase : public Engine::Behaviour {
public:
    std::string TypeName() const override { return "RepeaterControllerBase"; }

    virtual ERepeaterType RepeaterType() const = 0;
    // Notes the moved object's local pose, then the kind's own set-up.
    void Init();
    void StartRepeat(Engine::Vector3 p) {
        DoStartRepeat(p);
        DoRepeat(p);
    }
    void Repeat(Engine::Vector3 p) { DoRepeat(p); }
    void EndRepeat() { DoEndRepeat(); }
    // The moved object back at its noted local pose, then the kind's own reset.
    void Reset();

    virtual void DoInit() = 0;
    // Follows the stroke's world point `worldPosition`.
    virtual void DoRepeat(Engine::Vector3 worldPosition) = 0;
    virtual void DoReset() = 0;
    virtual void DoStartRepeat(Engine::Vector3 worldPos) { (void)worldPos; }
    virtual void DoEndRepeat() {}

    template <class V>
    void Reflect(V& v) {
        v("m_TipRoot", m_TipRoot);
        v("m_Root", m_Root, {.nonEmpty = true});
    }

protected:
    RepeaterControllerBase() = default;
    void Awake() override;
    Engine::Transform* TipRoot() const { return m_TipRoot.get(); }
    Engine::Transform* Root() const { return m_Root.get(); }
    Engine::Camera* Camera() const { return _run.m_Camera.get(); }

private:
    Engine::Ref<Engine::Transform> m_TipRoot;
    Engine::Ref<Engine::Transform> m_Root;
    // Runtime state: a copy starts with its own.
    struct RunState {
        Engine::Ref<Engine::Camera> m_Camera;
        Engine::Vector3 m_OriginPos;
        Engine::Quaternion m_OriginRot;
    };
    Engine::FreshOnCopy<RunState> _run;
};

class GestureRepeater final : public Engine::Behaviour {
public:
    GestureRepeater() = default;
    std::string TypeName() const override { return "GestureRepeater"; }
    SPELLRAIL_CLONABLE(GestureRepeater)

    // Each only while the repeater is enabled.
    void StartRepeat(Engine::Vector3 worldTrackPos);
    void UpdateHand(Engine::Vector3 worldTrackPos);
    void EndRepeat();
    // The repeater registered for `type`, else the fallback.
    void SetController(ERepeaterType type);
    RepeaterControllerBase* Controller() const { return _run.m_Ctrl.get(); }

    // Set in code (tools, tests); before the object wakes.
    void Set(ERepeaterType strat, std::vector<RepeaterControllerBase*> controllers,
             RepeaterControllerBase* fallback);

    template <class V>
    void Reflect(V& v) {
        v("m_SpellcastStrat", m_SpellcastStrat);
        v("m_Controllers", m_Controllers);
        v("m_FallbackCtrl", m_FallbackCtrl);
    }

protected:
    void Awake() override;

private:
    ERepeaterType m_SpellcastStrat = ERepeaterType::None;
    std::vector<Engine::Ref<RepeaterControllerBase>> m_Controllers;
    Engine::Ref<RepeaterControllerBase> m_FallbackCtrl;
    // Runtime state: a copy starts with its own.
    struct RunState {
        Engine::Ref<RepeaterControllerBase> m_Ctrl;
        std::map<ERepeaterType, Engine::Ref<RepeaterControllerBase>> m_StratSolver;
    };
    Engine::FreshOnCopy<RunState> _run;
};
