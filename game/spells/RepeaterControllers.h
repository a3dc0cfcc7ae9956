#pragma once
// The kinds of hand motion repeater: the wand tilts toward the finger (MoveWand), the hand moves
// with it on the screen (MoveHand), or the arm reaches for it through a two-bone IK (IKHand);
// PostIKTransformSync keeps an object on an IK target after every solve.

#include <string>

#include "engine/anim/TwoBoneIK.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/frame/UpdateContracts.h"
#include "game/spells/GestureRepeater.h"

class TiltRepeaterController final : public RepeaterControllerBase {
public:
    TiltRepeaterController() = default;
    std::string TypeName() const override { return "TiltRepeaterController"; }
    SPELLRAIL_CLONABLE(TiltRepeaterController)

    ERepeaterType RepeaterType() const override { return ERepeaterType::MoveWand; }
    void DoInit() override;
    // This object goes to the point (offset); the tilt root looks at it.
    void DoRepeat(Engine::Vector3 worldPosition) override;
    void DoReset() override;

    template <class V>
    void Reflect(V& v) {
        RepeaterControllerBase::Reflect(v);
        v("m_TiltRoot", m_TiltRoot, {.nonEmpty = true});
        v("m_TiltOffset", m_TiltOffset);
    }

private:
    Engine::Ref<Engine::Transform> m_TiltRoot;
    Engine::Vector3 m_TiltOffset;
    struct RunState {
        Engine::Quaternion m_OriginTilt;
    };
    Engine::FreshOnCopy<RunState> _run;
};

class MoveRepeaterController final : public RepeaterControllerBase {
public:
    MoveRepeaterController() = default;
    std::string TypeName() const override { return "MoveRepeaterController"; }
    SPELLRAIL_CLONABLE(MoveRepeaterController)

    ERepeaterType RepeaterType() const override { return ERepeaterType::MoveHand; }
    void DoInit() override;
    // The hand goes where its tip is under the finger (offset on the screen), at its own depth.
    void DoRepeat(Engine::Vector3 worldPosition) override;
    void DoReset() override {}

    template <class V>
    void Reflect(V& v) {
        RepeaterControllerBase::Reflect(v);
        v("m_HandOffset", m_HandOffset);
    }

private:
    Engine::Vector3 m_HandOffset;  // x and y in screen pixels, z in depth units
    struct RunState {
        Engine::Vector3 m_TipOffset;
        Engine::Vector3 m_OriginWPos;
    };
    Engine::FreshOnCopy<RunState> _run;
};

class IKRepeaterController final : public RepeaterControllerBase, public UpdateSys::IUpdatable {
public:
    IKRepeaterController() = default;
    std::string TypeName() const override { return "IKRepeaterController"; }
    SPELLRAIL_CLONABLE(IKRepeaterController)

    ERepeaterType RepeaterType() const override { return ERepeaterType::IKHand; }
    void DoInit() override {}
    // This object (the IK target) goes to the point (offset); an arm not yet at full reach engages.
    void DoRepeat(Engine::Vector3 worldPosition) override;
    void DoReset() override;
    void DoStartRepeat(Engine::Vector3 worldPos) override;
    void DoEndRepeat() override;
    // The weight blending step.
    void OnSystemUpdate(float deltaTime) override;

    void Set(Engine::TwoBoneIK* solver, float engageTime, float disengageTime) {
        m_IKSolver = solver;
        m_EngageTime = engageTime;
        m_DisengageTime = disengageTime;
    }

    template <class V>
    void Reflect(V& v) {
        RepeaterControllerBase::Reflect(v);
        v("m_IKSolver", m_IKSolver, {.nonEmpty = true});
        v("m_EngageTime", m_EngageTime);
        v("m_DisengageTime", m_DisengageTime);
        v("m_IKOffset", m_IKOffset);
    }

protected:
    void OnDisable() override;

private:
    enum class Blend { None, Raise, Lower };
    void Engage();
    void Disengage();
    void SetWeight(float weight);
    float Weight() const;

    Engine::Ref<Engine::TwoBoneIK> m_IKSolver;
    float m_EngageTime = 0;
    float m_DisengageTime = 0;
    Engine::Vector3 m_IKOffset;
    struct RunState {
        Blend m_UpdateFunc = Blend::None;  // the pending blending step
        float m_IKWeightSpeed = 0;         // weight per second
    };
    Engine::FreshOnCopy<RunState> _run;
};

class PostIKTransformSync final : public Engine::Behaviour {
public:
    PostIKTransformSync() = default;
    std::string TypeName() const override { return "PostIKTransformSync"; }
    SPELLRAIL_CLONABLE(PostIKTransformSync)

    // m_Transform's world position = m_Target's.
    void SyncTransforms();

    template <class V>
    void Reflect(V& v) {
        v("m_Solver", m_Solver, {.nonEmpty = true});
        v("m_Transform", m_Transform, {.nonEmpty = true});
        v("m_Target", m_Target, {.nonEmpty = true});
    }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::TwoBoneIK> m_Solver;
    Engine::Ref<Engine::Transform> m_Transform;
    Engine::Ref<Engine::Transform> m_Target;
};
