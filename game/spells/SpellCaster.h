#pragma once
// SpellCaster: the drawing surface's side of spell casting. It takes the surface's pointer events,
// shows a particle trail under the finger, reports the stroke in world space (GestureStarted,
// GestureUpdated, GestureEnded), hands the drag to the draw detector, and turns each recognised
// drawing (GestureResult) into a cast: the drawn spell when the player owns it, else the replacement
// for a failed drawing, which then becomes owned. Only one finger is followed in the whole game once
// a caster exists.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "game/frame/UpdateContracts.h"
#include "game/spells/SpellBookData.h"

namespace Engine {
class Camera;
class ParticleSystem;
namespace Gestures {
class DrawDetector;
}
}  // namespace Engine

class SpellCaster final : public Engine::Behaviour,
                          public UpdateSys::IUpdatable,
                          public Engine::IPointerDownHandler,
                          public Engine::IPointerUpHandler,
                          public Engine::IBeginDragHandler,
                          public Engine::IDragHandler,
                          public Engine::IEndDragHandler {
public:
    enum class ESpellState : int32_t { SpellStart = 0, SpellEnd = 1, SpellUpdate = 2 };

    // What a drawing that is not a usable spell casts: the short replacement when it took no longer
    // than TimeThreshold seconds, else a random spell of the long replacement book.
    struct FailedSpellData {
        Engine::Assets::AssetRef<SpellDataBase> ShortSpellReplacement;
        Engine::Assets::AssetRef<SpellBookData> LongSpellReplacement;
        float TimeThreshold = 0;

        template <class V>
        void Reflect(V& v) {
            v("ShortSpellReplacement", ShortSpellReplacement, {.nonEmpty = true});
            v("LongSpellReplacement", LongSpellReplacement, {.nonEmpty = true});
            v("TimeThreshold", TimeThreshold, {.min = 0});
        }
    };

    SpellCaster() = default;
    std::string TypeName() const override { return "SpellCaster"; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnSystemUpdate(float deltaTime) override { m_DrawTime += deltaTime; }

    ESpellState SpellState() const { return m_SpellState; }
    // Seconds since the finger went down, frozen when it lifted.
    float DrawTime() const { return m_DrawTime; }
    bool IsInTutorial() const { return m_IsInTutorial; }
    Engine::Gestures::DrawDetector* Detector() const { return m_Detector.get(); }
    const SpellBookData* Spells() const { return m_Spells.get(); }

    // Set in code (tools, tests), before the caster wakes.
    void Set(Engine::GameObject* root, Engine::Gestures::DrawDetector* detector, const SpellBookData* spells,
             FailedSpellData failed);

    // A recognised drawing: casts its spell or a replacement (the reaction to GestureResult).
    void OnGestureRecognized(const std::optional<std::string>& id, const Engine::Bounds& bounds);

    template <class V>
    void Reflect(V& v) {
        v("m_Root", m_Root);
        v("m_VFX", m_VFX);
        v("m_VFXOffset", m_VFXOffset);
        v("m_UICamera", m_UICamera);
        v("m_Detector", m_Detector, {.nonEmpty = true});
        v("m_Spells", m_Spells, {.nonEmpty = true});
        v("m_FailedSpellReplacement", m_FailedSpellReplacement, {.required = true});
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BlockGestures(bool state);
    void BeginSpell(Engine::Vector2 position);
    void UpdateSpell(Engine::Vector2 position);
    void EndSpell();
    // The camera's world point of a screen point moved by m_VFXOffset; the main camera when unset.
    Engine::Vector3 WorldPoint(Engine::Vector3 screen) const;
    const SpellDataBase* Replacement() const;

    Engine::Ref<Engine::GameObject> m_Root;
    Engine::Ref<Engine::ParticleSystem> m_VFX;
    Engine::Vector3 m_VFXOffset;
    Engine::Ref<Engine::Camera> m_UICamera;
    Engine::Ref<Engine::Gestures::DrawDetector> m_Detector;
    Engine::Assets::AssetRef<SpellBookData> m_Spells;
    FailedSpellData m_FailedSpellReplacement;

    ESpellState m_SpellState = ESpellState::SpellEnd;
    float m_DrawTime = 0;
    bool m_IsInTutorial = false;
};
