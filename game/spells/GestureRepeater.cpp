/*
 * Routes a stroke's world points to one chosen controller. Waking indexes the listed controllers
 * by kind, runs Init on each and then picks one; the start, update and end calls go to that pick
 * and do nothing while the repeater is disabled or no controller was found.
 */
#include "game/spells/GestureRepeater.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Hub.h"

// RepeaterControllerBase

void RepeaterControllerBase::Awake() {
    _run.m_Camera = Engine::Camera::main();
    // Each controller that has woken ends its motion here, picked or not, without passing the
    // repeater's enabled check.
    gameObject()->LifetimeDisposables().Add(
        Data::Hub::SpellTutorialStarted.Subscribe([this](const Engine::Unit&) { DoEndRepeat(); }));
}

void RepeaterControllerBase::Init() {
    if (m_Root) {
        _run.m_OriginPos = m_Root->localPosition();
        _run.m_OriginRot = m_Root->localRotation();
    }
    DoInit();
}

void RepeaterControllerBase::Reset() {
    if (m_Root) {
        m_Root->SetLocalPosition(_run.m_OriginPos);
        m_Root->SetLocalRotation(_run.m_OriginRot);
    }
    DoReset();
}

// GestureRepeater

void GestureRepeater::Set(ERepeaterType strat, std::vector<RepeaterControllerBase*> controllers,
                          RepeaterControllerBase* fallback) {
    m_SpellcastStrat = strat;
    m_Controllers.assign(controllers.begin(), controllers.end());
    m_FallbackCtrl = fallback;
}

void GestureRepeater::Awake() {
    _run.m_StratSolver.clear();
    for (auto& controller : m_Controllers) {
        if (!controller) continue;
        // Two controllers of one kind both get Init, but the later one in the list takes the slot.
        _run.m_StratSolver[controller->RepeaterType()] = controller;
        controller->Init();
    }
    SetController(m_SpellcastStrat);
}

void GestureRepeater::SetController(ERepeaterType type) {
    auto it = _run.m_StratSolver.find(type);
    // A null reference under the kind counts as absent; with no fallback either, the pick is null
    // and strokes are dropped.
    _run.m_Ctrl = it != _run.m_StratSolver.end() && it->second ? it->second : m_FallbackCtrl;
}

void GestureRepeater::StartRepeat(Engine::Vector3 worldTrackPos) {
    if (!enabled()) return;
    if (RepeaterControllerBase* ctrl = _run.m_Ctrl.get()) ctrl->StartRepeat(worldTrackPos);
}

void GestureRepeater::UpdateHand(Engine::Vector3 worldTrackPos) {
    if (!enabled()) return;
    if (RepeaterControllerBase* ctrl = _run.m_Ctrl.get()) ctrl->Repeat(worldTrackPos);
}

void GestureRepeater::EndRepeat() {
    if (!enabled()) return;
    if (RepeaterControllerBase* ctrl = _run.m_Ctrl.get()) ctrl->EndRepeat();
}
