#pragma once
// Spell tutorials: each teaches one rune. The screen dims, a pointer draws the rune along a path over
// and over, and drawing the rune gives its spell, stores the gesture id as passed in the profile and
// casts the spell at once. While one runs the caster ignores drawings (it hears SpellTutorialStarted
// and SpellTutorialPassed). SpellTutorial holds the machinery; the two kinds below decide when to
// start.

#include <optional>
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/gestures/GesturePattern.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/frame/UpdateContracts.h"
#include "game/spells/SpellBookData.h"

namespace Engine {
class Camera;
class Image;
class LineRenderer;
class ParticleSystem;
class RectTransform;
class Spline;
}  // namespace Engine
namespace Levels {
class LevelManager;
}

namespace Tutorials {

class SpellTutorial : public Engine::Behaviour, public UpdateSys::IUpdatable {
public:
    // The scene pieces a tutorial works on; set in code (tools, tests) before it wakes.
    struct Parts {
        Engine::RectTransform* root = nullptr;
        Engine::Camera* uiCamera = nullptr;
        Engine::Image* bgImage = nullptr;
        Engine::RectTransform* pointer = nullptr;
        Engine::ParticleSystem* vfx = nullptr;
        const Engine::Gestures::GesturePattern* gesture = nullptr;
        const SpellBookData* spells = nullptr;
        Engine::Spline* drawSpline = nullptr;
        Engine::LineRenderer* drawLine = nullptr;
    };
    struct Timing {
        float splineApproximation = 0.1f;  // line points per unit of path length
        float tutorialDelay = 0.5f;        // seconds of fade-in
        float drawTime = 1.5f;             // seconds to draw the rune once
        float drawDelay = 0.5f;            // seconds of pause before it is drawn again
        Engine::Vector3 worldOffset;       // added to a screen point before it becomes a world point
    };
    void Set(const Parts& parts, const Timing& timing);

    void OnSystemUpdate(float deltaTime) override;

    virtual void OnCreated();
    // Once, at the first level generation: lays out the line and puts the tutorial to sleep.
    virtual void Init();
    // The background's fade-in; the demonstration starts when it ends.
    virtual void TutorialDelayUpdate(float deltaTime);
    // The demonstration: the pointer along the path, the line growing behind it, then a pause.
    virtual void TutorialUpdate(float deltaTime);
    virtual void StartTutorial();
    // `pos`: a point of the path in screen pixels.
    virtual void OnDraw(Engine::Vector3 pos);
    virtual void OnDrawFinished();
    virtual void DrawGesture();
    virtual void TutorialPassed(const std::string& gestureId, const Engine::Bounds& gestureBounds);

    // A recognised drawing: the tutorial's own rune passes it, anything else is ignored.
    void OnPlayerInput(const std::optional<std::string>& id, const Engine::Bounds& bounds);

    // The gesture id, empty without a rune.
    std::string GestureId() const;
    const Engine::Gestures::GesturePattern* Gesture() const { return m_Gesture.get(); }
    bool IsInitialized() const { return _run.m_Initialized; }
    // Shown and waiting for the rune (fading in or demonstrating).
    bool IsRunning() const;
    // Past the fade-in: the pointer is drawing the rune.
    bool IsDemonstrating() const { return IsRunning() && _run.m_UpdateAction == Step::Draw; }
    Engine::RectTransform* Pointer() const { return m_Pointer.get(); }
    Engine::LineRenderer* DrawLine() const { return m_DrawLine.get(); }
    Engine::Image* Background() const { return m_BgImage.get(); }
    Engine::Spline* DrawSpline() const { return m_DrawSpline.get(); }

    template <class V>
    void Reflect(V& v) {
        v("m_Root", m_Root, {.nonEmpty = true});
        v("m_UICamera", m_UICamera);
        v("m_BgImage", m_BgImage, {.nonEmpty = true});
        v("m_Pointer", m_Pointer, {.nonEmpty = true});
        v("m_VFX", m_VFX);
        v("m_Gesture", m_Gesture, {.nonEmpty = true});
        v("m_Spells", m_Spells, {.nonEmpty = true});
        v("m_DrawSpline", m_DrawSpline, {.nonEmpty = true});
        v("m_DrawLine", m_DrawLine, {.nonEmpty = true});
        v("m_SplineApproximation", m_SplineApproximation, {.max = 1, .positive = true});
        v("m_TutorialDelay", m_TutorialDelay, {.min = 0});
        v("m_DrawTime", m_DrawTime, {.positive = true});
        v("m_DrawDelay", m_DrawDelay, {.min = 0});
        v("m_WorldOffset", m_WorldOffset);
    }

protected:
    SpellTutorial() = default;
    SpellTutorial(const SpellTutorial&) = default;
    void Awake() override;
    void OnDestroy() override;
    bool AlreadyPassed() const;
    // The path's point at distance `d`, in screen pixels.
    Engine::Vector3 PathPoint(float d) const;
    Engine::Vector3 WorldPoint(Engine::Vector3 screen) const;
    float PathLength() const;

    Engine::Ref<Engine::RectTransform> m_Root;
    Engine::Ref<Engine::Camera> m_UICamera;
    Engine::Ref<Engine::Image> m_BgImage;
    Engine::Ref<Engine::RectTransform> m_Pointer;
    Engine::Ref<Engine::ParticleSystem> m_VFX;
    Engine::Assets::AssetRef<Engine::Gestures::GesturePattern> m_Gesture;
    Engine::Assets::AssetRef<SpellBookData> m_Spells;
    Engine::Ref<Engine::Spline> m_DrawSpline;
    Engine::Ref<Engine::LineRenderer> m_DrawLine;
    float m_SplineApproximation = 0.1f;
    float m_TutorialDelay = 0.5f;
    float m_DrawTime = 1.5f;
    float m_DrawDelay = 0.5f;
    Engine::Vector3 m_WorldOffset;

private:
    enum class Step { None, FadeIn, Draw, Finish };
    void Finish();
    void ShowPointer(bool shown);

    struct RunState {
        int m_PointIndex = 0;
        bool m_Initialized = false;
        Step m_UpdateAction = Step::None;
        bool m_Updating = false;
        bool m_PointerShown = false;
        float m_DrawSpeed = 0, m_DrawDistance = 0, m_DrawTimer = 0, m_DelayTimer = 0;
        float m_DistanceDelta = 0, m_LastDistance = 0;
        Engine::Color m_TargetColor, m_InitialColor;
        std::string m_PassedId;
        Engine::Bounds m_PassedBounds;
    };
    Engine::FreshOnCopy<RunState> _run;
};

// Starts with the level and draws its rune over the first enemy of the first stop.
class FirstSpellTutorial final : public SpellTutorial {
public:
    FirstSpellTutorial() = default;
    SPELLRAIL_CLONABLE_OUT_OF_LINE(FirstSpellTutorial)
    std::string TypeName() const override { return "FirstSpellTutorial"; }

    void OnCreated() override;
    void StartTutorial() override;
    void TutorialPassed(const std::string& gestureId, const Engine::Bounds& gestureBounds) override;

private:
    Engine::Ref<Levels::LevelManager> m_Level;
};

// Waits for a kill and a passed stop, then starts at the next stop. From the first passed stop on
// the caster stays in tutorial mode (no casting) until the rune is drawn.
class FirstKillTutorial final : public SpellTutorial {
public:
    FirstKillTutorial() = default;
    SPELLRAIL_CLONABLE_OUT_OF_LINE(FirstKillTutorial)
    std::string TypeName() const override { return "FirstKillTutorial"; }

    void OnCreated() override;
    void Init() override;
    void StartTutorial() override;

    int Kills() const { return _kills.m_Kills; }
    bool CanStartTutor() const { return _kills.m_CanStartTutor; }

private:
    struct KillState {
        int m_Kills = 0;
        bool m_CanStartTutor = false;
    };
    Engine::FreshOnCopy<KillState> _kills;
};

}  // namespace Tutorials
