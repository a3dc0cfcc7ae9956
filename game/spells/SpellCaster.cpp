/*
 * Follows a finger from press to lift as a small state machine and, separately, answers
 * recognition results with a cast. A press starts the draw clock and the trail, drags move the
 * trail, and a lift stops both; drag events also go to the detector, while results arrive through
 * the hub. The draw time outlives the lift because the choice of a replacement reads it. Level
 * events gate the drawing, tutorial events only the casting.
 */
#include "game/spells/SpellCaster.h"

#include "engine/core/Log.h"
#include "engine/gestures/DrawDetector.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "game/frame/Hub.h"
#include "game/frame/UpdateSystemExt.h"
#include "game/profile/PlayerProfile.h"

using Data::Hub;
using Engine::Unit;
using Engine::Vector2;
using Engine::Vector3;

void SpellCaster::Set(Engine::GameObject* root, Engine::Gestures::DrawDetector* detector,
                      const SpellBookData* spells, FailedSpellData failed) {
    m_Root = root;
    m_Detector = detector;
    m_Spells = spells;
    m_FailedSpellReplacement = std::move(failed);
}

void SpellCaster::Awake() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(Hub::GestureResult.Subscribe(
        [this](const Data::GestureResultData& r) { OnGestureRecognized(r.first, r.second); }));
    lifetime.Add(Hub::SpellTutorialStarted.Subscribe([this](const Unit&) { m_IsInTutorial = true; }));
    lifetime.Add(Hub::SpellTutorialPassed.Subscribe([this](const std::string&) { m_IsInTutorial = false; }));
    lifetime.Add(Hub::LevelGenerationCompleted.Subscribe([this](const auto&) { BlockGestures(false); }));
    lifetime.Add(Hub::LevelFailed.Subscribe([this](const Unit&) { BlockGestures(true); }));
    lifetime.Add(Hub::LevelComplete.Subscribe([this](const Unit&) { BlockGestures(true); }));
    // Puts the trail and the state at rest; GestureEnded therefore goes out once with no stroke
    // before it.
    EndSpell();
    Engine::Input::SetMultiTouchEnabled(false);
}

void SpellCaster::OnDestroy() {
    UpdateSys::UpdateSystemExt::StopUpdate(*this);
}

void SpellCaster::OnPointerDown(Engine::PointerEventData& eventData) {
    if (m_SpellState == ESpellState::SpellEnd) BeginSpell(eventData.position);
}

void SpellCaster::OnPointerUp(Engine::PointerEventData&) {
    if (m_SpellState != ESpellState::SpellEnd) EndSpell();
}

void SpellCaster::OnBeginDrag(Engine::PointerEventData& eventData) {
    if (m_Detector) m_Detector->OnBeginDrag(eventData);
}

void SpellCaster::OnDrag(Engine::PointerEventData& eventData) {
    UpdateSpell(eventData.position);
    if (m_Detector) m_Detector->OnDrag(eventData);
}

void SpellCaster::OnEndDrag(Engine::PointerEventData& eventData) {
    if (m_Detector) m_Detector->OnEndDrag(eventData);
}

void SpellCaster::BlockGestures(bool state) {
    // Ends the stroke first, so that a finger still down when the level ends cannot go on updating
    // it.
    EndSpell();
    if (m_Root) m_Root->SetActive(!state);
}

Vector3 SpellCaster::WorldPoint(Vector3 screen) const {
    const Engine::Camera* camera = m_UICamera ? m_UICamera.get() : Engine::Camera::main();
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

void SpellCaster::BeginSpell(Vector2 position) {
    if (!isActiveAndEnabled()) return;
    m_DrawTime = 0;
    UpdateSys::UpdateSystemExt::StartUpdate(*this);
    // UpdateSpell ignores a stroke in SpellEnd, so the state must change first. That call also
    // moves the trail before it is switched on, so it does not start where the last stroke ended,
    // and sends one GestureUpdated ahead of GestureStarted.
    m_SpellState = ESpellState::SpellStart;
    UpdateSpell(position);
    if (m_VFX) {
        m_VFX->gameObject()->SetActive(true);
        m_VFX->Play(true);
    }
    Hub::GestureStarted.OnNext(WorldPoint(Vector3{position.x, position.y, 0} + m_VFXOffset));
}

void SpellCaster::UpdateSpell(Vector2 position) {
    if (!isActiveAndEnabled() || m_SpellState == ESpellState::SpellEnd) return;
    m_SpellState = ESpellState::SpellUpdate;
    const Vector3 world = WorldPoint(Vector3{position.x, position.y, 0} + m_VFXOffset);
    if (m_VFX) m_VFX->transform()->SetPosition(world);
    Hub::GestureUpdated.OnNext(world);
}

void SpellCaster::EndSpell() {
    // Stops the clock without clearing it; the next press does that.
    UpdateSys::UpdateSystemExt::StopUpdate(*this);
    m_SpellState = ESpellState::SpellEnd;
    if (m_VFX) {
        m_VFX->Stop(true);
        m_VFX->gameObject()->SetActive(false);
    }
    Hub::GestureEnded.OnNext(Unit{});
}

const SpellDataBase* SpellCaster::Replacement() const {
    const FailedSpellData& failed = m_FailedSpellReplacement;
    // With a threshold of 0.5, a drawing of exactly 0.5 seconds gets the short spell and one of
    // 0.6 a random one.
    if (m_DrawTime <= failed.TimeThreshold) return failed.ShortSpellReplacement.get();
    return failed.LongSpellReplacement ? failed.LongSpellReplacement->GetRandomSpell() : nullptr;
}

void SpellCaster::OnGestureRecognized(const std::optional<std::string>& id, const Engine::Bounds& bounds) {
    if (!isActiveAndEnabled() || m_IsInTutorial) return;
    // Only the depth of the trail offset applies here; its x and y shift the trail, not the cast.
    // World corners (1, 2, 5) and (3, 6, 5) give the centre (2, 4, 5).
    const float depth = m_VFXOffset.z;
    const Vector3 lo = WorldPoint({bounds.min().x, bounds.min().y, bounds.min().z + depth});
    const Vector3 hi = WorldPoint({bounds.max().x, bounds.max().y, bounds.max().z + depth});
    const Vector3 centre = (lo + hi) * 0.5f;

    const SpellDataBase* spell = nullptr;
    const bool named = id && !SpellBookData::IsBlank(*id);
    // A known spell that is still locked also falls through to the replacement. The lookup must
    // come first, because the unlock check reads the spell it found.
    if (named && m_Spells && m_Spells->TryGetValue(*id, spell) &&
        Profile::PlayerProfile::SpellUnlocked(spell->Id())) {
        Hub::CastSpell.OnNext({spell->Id(), centre});
    } else if (const SpellDataBase* replacement = Replacement(); replacement && !replacement->Id().empty()) {
        // The cast is sent before the unlock is stored, and SpellUnlocked only after it. A
        // replacement already owned is cast without being added again.
        Hub::CastSpell.OnNext({replacement->Id(), centre});
        if (!Profile::PlayerProfile::SpellUnlocked(replacement->Id())) {
            Profile::PlayerProfile::UnlockedSpells().Add(replacement->Id());
            Hub::SpellUnlocked.OnNext(replacement);
        }
    } else {
        Engine::Log::Warning("SpellCaster:: No replacement spell for a failed drawing; nothing is cast",
                             this);
    }
    // All three outcomes clear the drawing, even when nothing is cast; the early return above
    // leaves the lines alone.
    if (m_Detector) m_Detector->ClearLines();
}
