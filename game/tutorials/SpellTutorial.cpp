/*
 * Teaches a rune by drawing it over and over until the player draws it too. The base class is a
 * small state machine run by the update system: the background fades in, a pointer traces the
 * spline with a line and particles behind it, and a matching gesture leads to Finish, which
 * unlocks the spell and reports it. Init must run once, at level generation, to size the line
 * before a start. The two subclasses differ in what starts them: one at the level's start, the
 * other at a later segment, after a kill.
 */
#include "game/tutorials/SpellTutorial.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/Enemy.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/frame/UpdateSystem.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/tutorials/EnemyHead.h"

namespace Tutorials {

using Data::Hub;
using Engine::Unit;
using Engine::Vector3;
using Profile::PlayerProfile;
using SignalsFramework::SignalExt::Fire;
using UpdateSys::UpdateSystem;

SPELLRAIL_REMAP_REFLECTED(FirstSpellTutorial)
SPELLRAIL_REMAP_REFLECTED(FirstKillTutorial)

void SpellTutorial::Set(const Parts& parts, const Timing& timing) {
    m_Root = parts.root;
    m_UICamera = parts.uiCamera;
    m_BgImage = parts.bgImage;
    m_Pointer = parts.pointer;
    m_VFX = parts.vfx;
    m_Gesture = parts.gesture;
    m_Spells = parts.spells;
    m_DrawSpline = parts.drawSpline;
    m_DrawLine = parts.drawLine;
    m_SplineApproximation = timing.splineApproximation;
    m_TutorialDelay = timing.tutorialDelay;
    m_DrawTime = timing.drawTime;
    m_DrawDelay = timing.drawDelay;
    m_WorldOffset = timing.worldOffset;
}

std::string SpellTutorial::GestureId() const {
    return m_Gesture ? m_Gesture->id() : std::string{};
}

bool SpellTutorial::AlreadyPassed() const {
    return PlayerProfile::SpellTutorialPassed().Contains(GestureId());
}

// False as soon as the right gesture arrives, even though Finish runs only on a later update.
bool SpellTutorial::IsRunning() const {
    return gameObject()->activeInHierarchy() &&
           (_run.m_UpdateAction == Step::FadeIn || _run.m_UpdateAction == Step::Draw);
}

void SpellTutorial::Awake() {
    if (AlreadyPassed()) {
        // Returning before OnCreated leaves the object without subscriptions, so a passed tutorial
        // is not started by events.
        gameObject()->SetActive(false);
        return;
    }
    OnCreated();
}

void SpellTutorial::OnDestroy() {
    if (_run.m_Updating) UpdateSystem::StopUpdate(*this);
    _run.m_Updating = false;
}

void SpellTutorial::OnCreated() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(Hub::GestureResult.Subscribe(
        [this](const Data::GestureResultData& r) { OnPlayerInput(r.first, r.second); }));
    // The object stays active until the first level generation, when Init prepares it and switches
    // it off. Later generations skip Init.
    lifetime.Add(Hub::LevelGenerationStarted.Subscribe([this](const auto&) {
        if (!_run.m_Initialized) Init();
    }));
    _run.m_Initialized = false;
    // The colour set on the image is where the fade ends; it starts from the same colour with zero
    // alpha, so only the opacity changes.
    _run.m_TargetColor = m_BgImage ? m_BgImage->color() : Engine::Color::black();
    _run.m_InitialColor = _run.m_TargetColor;
    _run.m_InitialColor.a = 0;
    if (m_BgImage) m_BgImage->SetColor(_run.m_InitialColor);
}

float SpellTutorial::PathLength() const {
    return m_DrawSpline ? m_DrawSpline->length() : 0;
}

Vector3 SpellTutorial::PathPoint(float d) const {
    if (!m_DrawSpline) return {};
    // The spline's point is taken as an offset from its transform's position, so moving the
    // transform moves the whole path.
    return m_DrawSpline->transform()->position() + m_DrawSpline->PointAtDistance(d);
}

Vector3 SpellTutorial::WorldPoint(Vector3 screen) const {
    const Engine::Camera* camera = m_UICamera ? m_UICamera.get() : Engine::Camera::main();
    // The offset is added to the screen point before the camera converts it. Without a camera the
    // shifted screen point is returned as it is.
    return camera ? camera->ScreenToWorldPoint(screen + m_WorldOffset) : screen + m_WorldOffset;
}

void SpellTutorial::ShowPointer(bool shown) {
    _run.m_PointerShown = shown;
    if (m_Pointer) m_Pointer->gameObject()->SetActive(shown);
}

void SpellTutorial::Init() {
    const float length = PathLength();
    // Approximation is points per unit of path, rounded up. A length of 930 at 0.02 gives 18.6, so
    // 19 points about 48.9 apart. The minimum of 1 keeps the division below valid when there is no
    // spline.
    const int n = std::max(1, static_cast<int>(std::ceil(length * m_SplineApproximation)));
    _run.m_DistanceDelta = length / static_cast<float>(n);
    if (m_DrawLine) {
        m_DrawLine->SetUseWorldSpace(true);
        m_DrawLine->SetPositionCount(n);
    }
    _run.m_PointIndex = 0;
    _run.m_LastDistance = 0;
    _run.m_Initialized = true;
    ShowPointer(false);
    if (m_VFX) {
        m_VFX->Stop(true);
        m_VFX->Clear(true);
    }
    if (m_DrawLine) m_DrawLine->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
}

void SpellTutorial::StartTutorial() {
    if (AlreadyPassed()) return;
    gameObject()->SetActive(true);
    _run.m_DelayTimer = m_TutorialDelay;
    _run.m_UpdateAction = Step::FadeIn;
    Fire(Hub::SpellTutorialStarted);
    // The kill tutorial can start again at a further segment while still unpassed. That restarts
    // the fade but must not join the update system twice.
    if (!_run.m_Updating) UpdateSystem::StartUpdate(*this);
    _run.m_Updating = true;
}

void SpellTutorial::OnSystemUpdate(float deltaTime) {
    switch (_run.m_UpdateAction) {
        case Step::FadeIn:
            TutorialDelayUpdate(deltaTime);
            break;
        case Step::Draw:
            TutorialUpdate(deltaTime);
            break;
        case Step::Finish:
            Finish();
            break;
        case Step::None:
            break;
    }
}

void SpellTutorial::TutorialDelayUpdate(float deltaTime) {
    _run.m_DelayTimer = Engine::Mathf::MoveTowards(_run.m_DelayTimer, 0, deltaTime);
    // With a delay of 2 seconds and 0.5 gone, the timer is 1.5 and t is 0.25. A zero delay shows
    // the full colour at once and goes on to drawing in the same update.
    const float t = m_TutorialDelay > 0 ? 1 - _run.m_DelayTimer / m_TutorialDelay : 1;
    if (m_BgImage) m_BgImage->SetColor(Engine::Color::Lerp(_run.m_InitialColor, _run.m_TargetColor, t));
    if (_run.m_DelayTimer <= 0) {
        _run.m_UpdateAction = Step::Draw;
        DrawGesture();
    }
}

void SpellTutorial::DrawGesture() {
    const float length = PathLength();
    _run.m_DrawDistance = 0;
    _run.m_DrawTimer = 0;
    _run.m_DrawSpeed = length / m_DrawTime;
    // Point 0 stays pinned at the start of the path; laying begins with point 1.
    _run.m_PointIndex = 1;
    _run.m_LastDistance = 0;
    const Vector3 start = PathPoint(0);
    const Vector3 w = WorldPoint(start);
    // Gathering every point at the start wipes the line of the previous pass.
    if (m_DrawLine)
        for (int i = 0; i < m_DrawLine->positionCount(); ++i) m_DrawLine->SetPosition(i, w);
    if (m_VFX) {
        m_VFX->transform()->SetPosition(w);
        m_VFX->Play(true);
    }
    // The pointer takes the path's own position, while line and particles take the camera's world
    // point.
    if (m_Pointer) m_Pointer->transform()->SetPosition(start);
    ShowPointer(true);
    if (m_DrawLine) m_DrawLine->gameObject()->SetActive(true);
}

void SpellTutorial::TutorialUpdate(float deltaTime) {
    const float length = PathLength();
    _run.m_DrawTimer += deltaTime;
    _run.m_DrawDistance =
        Engine::Mathf::MoveTowards(_run.m_DrawDistance, length, _run.m_DrawSpeed * deltaTime);
    OnDraw(PathPoint(_run.m_DrawDistance));
    // The pointer and particles vanish once the draw time is over, but the finished line stays for
    // the draw delay before the next pass. The shown flag makes this happen once a pass.
    if (_run.m_DrawTimer > m_DrawTime && _run.m_PointerShown) {
        if (m_VFX) {
            m_VFX->Stop(true);
            m_VFX->Clear(true);
        }
        ShowPointer(false);
    }
    if (_run.m_DrawDistance >= length && _run.m_DrawTimer > m_DrawTime + m_DrawDelay) OnDrawFinished();
}

void SpellTutorial::OnDraw(Vector3 pos) {
    if (m_Pointer) m_Pointer->transform()->SetPosition(pos);
    const Vector3 w = WorldPoint(pos);
    const int count = m_DrawLine ? m_DrawLine->positionCount() : 0;
    // The last point follows the pointer on every update, so the line reaches it between laid
    // points.
    if (count > 0) m_DrawLine->SetPosition(count - 1, w);
    if (m_VFX) m_VFX->transform()->SetPosition(w);
    // With a spacing of 50, reaching 60 moves points 1 to the end there and the index becomes 2;
    // at 90 only the last point moves; at 120 points 2 to the end move. Bringing the unlaid points
    // along keeps them from stretching the line back to the start. One update lays at most one
    // point, however far it moved.
    if (_run.m_PointIndex >= 0 && _run.m_PointIndex < count &&
        _run.m_DrawDistance - _run.m_LastDistance >= _run.m_DistanceDelta) {
        _run.m_LastDistance = _run.m_DrawDistance;
        for (int i = _run.m_PointIndex; i < count; ++i) m_DrawLine->SetPosition(i, w);
        ++_run.m_PointIndex;
    }
}

void SpellTutorial::OnDrawFinished() {
    // Starts the drawing over; only a matching gesture ends the loop.
    DrawGesture();
}

void SpellTutorial::OnPlayerInput(const std::optional<std::string>& id, const Engine::Bounds& bounds) {
    // Other runes are ignored. The active check also drops the result that Finish sends out again,
    // since the object is inactive by then.
    if (!isActiveAndEnabled() || !id || *id != GestureId()) return;
    TutorialPassed(*id, bounds);
}

void SpellTutorial::TutorialPassed(const std::string& gestureId, const Engine::Bounds& gestureBounds) {
    // Only notes the result; the next update does the work in Finish, outside the gesture event's
    // own dispatch.
    _run.m_UpdateAction = Step::Finish;
    _run.m_PassedId = gestureId;
    _run.m_PassedBounds = gestureBounds;
}

void SpellTutorial::Finish() {
    // The tutorial is fully shut down before any event goes out, so listeners find it stopped and
    // inactive.
    _run.m_UpdateAction = Step::None;
    UpdateSystem::StopUpdate(*this);
    _run.m_Updating = false;
    gameObject()->SetActive(false);
    const std::string id = _run.m_PassedId;
    const SpellDataBase* spell = nullptr;
    // Without a book entry there is nothing to give, but the rest must run: the caster leaves
    // tutorial mode only on SpellTutorialPassed.
    if (m_Spells && m_Spells->TryGetValue(id, spell) && spell) {
        // The profile is changed before the event, so listeners already see the spell as unlocked.
        PlayerProfile::UnlockedSpells().Add(spell->Id());
        Fire(Hub::SpellUnlocked, spell);
    } else {
        Engine::Log::Error("SpellTutorial:: the spell book has no spell for the gesture \"" + id +
                               "\"; the tutorial passes without giving one",
                           this);
    }
    PlayerProfile::SpellTutorialPassed().Add(id);
    Fire(Hub::SpellTutorialPassed, id);
    // The drawing is sent again after SpellTutorialPassed, so it reaches the caster once tutorial
    // mode is over. The order of these two events matters.
    Fire(Hub::GestureResult, Data::GestureResultData{id, _run.m_PassedBounds});
}

void FirstSpellTutorial::OnCreated() {
    SpellTutorial::OnCreated();
    gameObject()->LifetimeDisposables().Add(
        Hub::LevelStarted.Subscribe([this](const Unit&) { StartTutorial(); }));
}

// Moves the path over the first enemy's head before the base class starts. If enemy, panel or
// camera is missing, the path stays where it was placed.
void FirstSpellTutorial::StartTutorial() {
    if (!m_Level) m_Level = Engine::FindObjectOfType<Levels::LevelManager>();
    Levels::ControlPoint* point = m_Level ? m_Level->CurrentControlPoint() : nullptr;
    Enemies::Enemy* enemy = point && point->HasEnemies() ? point->AllEnemies().front().get() : nullptr;
    auto* splineRect =
        m_DrawSpline ? m_DrawSpline->gameObject()->GetComponent<Engine::RectTransform>() : nullptr;
    if (enemy && splineRect && m_Root) {
        const Vector3 world = HeadOf(*enemy);
        const Engine::Camera* camera = m_UICamera ? m_UICamera.get() : Engine::Camera::main();
        if (camera) {
            const Vector3 viewport = camera->WorldToViewportPoint(world);
            const Engine::Rect panel = m_Root->rect();
            const Engine::Vector2 pivot = splineRect->pivot();
            // Viewport coordinates run from 0 to 1 across the view. On a panel 1000 wide, a head
            // at 0.7 and a pivot of 0.5 give 200, to the right of the anchor.
            splineRect->SetAnchoredPosition(
                {(viewport.x - pivot.x) * panel.width, (viewport.y - pivot.y) * panel.height});
        }
    }
    SpellTutorial::StartTutorial();
}

void FirstSpellTutorial::TutorialPassed(const std::string& gestureId, const Engine::Bounds& gestureBounds) {
    // Dropped so that a later start looks the level manager up again.
    m_Level = nullptr;
    SpellTutorial::TutorialPassed(gestureId, gestureBounds);
}

void FirstKillTutorial::OnCreated() {
    SpellTutorial::OnCreated();
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(Hub::EnemyDied.Subscribe([this](Enemies::Enemy*) { ++_kills.m_Kills; }));
    // The first completed segment announces the tutorial early, before the next segment shows it;
    // the flag keeps later ones from repeating this.
    lifetime.Add(Hub::SegmentCompleted.Subscribe([this](const Unit&) {
        // A rune passed meanwhile (a profile changed under a running game) must not block casting.
        if (!_kills.m_CanStartTutor && !AlreadyPassed()) Fire(Hub::SpellTutorialStarted);
        _kills.m_CanStartTutor = true;
    }));
    lifetime.Add(Hub::SegmentStarted.Subscribe([this](const Unit&) { StartTutorial(); }));
}

void FirstKillTutorial::Init() {
    // The counters are reset with the base setup, so kills count from the first level generation.
    _kills.m_Kills = 0;
    _kills.m_CanStartTutor = false;
    SpellTutorial::Init();
}

void FirstKillTutorial::StartTutorial() {
    // Segment starts before the first completed segment, or without a kill so far, do nothing.
    if (_kills.m_Kills > 0 && _kills.m_CanStartTutor) SpellTutorial::StartTutorial();
}

}  // namespace Tutorials
