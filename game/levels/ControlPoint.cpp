/*
 * Runs the fight at one stop of the path. Init gathers the enemies and towers and subscribes to
 * the enemies' effects, and Activate starts the fight. From then on two frame paths work side by
 * side: Update kills stragglers, while OnSystemUpdate waits for the last death and reports Passed.
 * The effect handlers keep the wet list and the beam chain in step with what the enemies carry.
 * Init has to run before Activate, because a point whose enemy list is still empty passes as the
 * finish.
 */
#include "game/levels/ControlPoint.h"

#include "engine/render/Camera.h"
#include "game/enemies/ElementEffect.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/environment/BeamsChain.h"
#include "game/environment/ElectricityTower.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/frame/TemplateReferences.h"
#include "game/frame/UpdateSystem.h"
#include "game/levels/PlayerController.h"

namespace Levels {

using Enemies::Enemy;
using SignalsFramework::SignalExt::Fire;
using UpdateSys::UpdateSystem;

ControlPoint::ControlPoint() = default;
ControlPoint::~ControlPoint() = default;

void ControlPoint::Init(Player::PlayerController* player, Engine::Camera* mainCamera) {
    _player = player;
    _mainCamera = mainCamera;
    _enemies.clear();
    _lightTowers.clear();
    Utility::TemplateReferences* templates = Utility::TemplateReferences::Instance();
    _lightBeamsChain = std::make_unique<Envirnoment::BeamsChain>(templates ? templates->ElectricitBeam()
                                                                           : Pooling::PoolTemplate());
    if (!_contentRoot) return;
    auto& lifetime = gameObject()->LifetimeDisposables();
    for (Enemy* enemy : _contentRoot->GetComponentsInChildren<Enemy>()) {
        _enemies.emplace_back(enemy);
        Engine::Ref<Enemy> ref(enemy);
        // The subscription lives as long as this point's object, but the enemy may be destroyed
        // earlier, so the callback holds a Ref and checks it first.
        lifetime.Add(enemy->EffectAdded().Subscribe([this, ref](const Data::Elements::ElementEffect& e) {
            if (ref) OnEnemyEffectAdded(*ref, e);
        }));
        lifetime.Add(enemy->EffectRemoved().Subscribe([this, ref](const Data::Elements::ElementEffect& e) {
            if (ref) OnEnemyEffectRemoved(*ref, e);
        }));
    }
    for (Envirnoment::ElectricityTower* tower :
         _contentRoot->GetComponentsInChildren<Envirnoment::ElectricityTower>()) {
        _lightTowers.emplace_back(tower);
        // The enemy loop comes first so that the list is already filled when its address is handed
        // over.
        tower->SetTargetEnemies(&_enemies);
    }
}

namespace {
Engine::Transform* MiddleSpineOf(const Enemy& enemy) {
    Enemies::EnemyBody* body = enemy.Body();
    return body ? body->MiddleSpineTransform() : nullptr;
}
}  // namespace

void ControlPoint::OnEnemyEffectAdded(Enemy& enemy, const Data::Elements::ElementEffect& effect) {
    using Data::Elements::ElementType;
    // Water only records the enemy. One that is already charged when it gets wet starts no spread
    // here.
    if (effect.Element == ElementType::Water) {
        _wetEnemies.emplace_back(&enemy);
    } else if (effect.Element == ElementType::Electricity && enemy.HasEffect(ElementType::Water)) {
        if (_lightBeamsChain) _lightBeamsChain->AddLink(MiddleSpineOf(enemy));
        // Every wet enemy gets the same charge, the electrified one included. Those newly charged
        // report it in turn (nested); those already charged are only refreshed, so it stops there.
        // A snapshot: the nested reports may change the list.
        std::vector<Engine::Ref<Enemy>> wet = _wetEnemies;
        // With A, B and C wet and A struck, A is refreshed, B's new charge re-enters this handler,
        // and that inner walk charges C.
        for (size_t i = 0; i < wet.size(); ++i)
            if (Enemy* e = wet[i].get()) e->ApplyEffect(effect);
    }
}

void ControlPoint::OnEnemyEffectRemoved(Enemy& enemy, const Data::Elements::ElementEffect& effect) {
    // Wetness is not asked for here: the water may go before the charge does, and the link still
    // has to come off.
    if (effect.Element == Data::Elements::ElementType::Electricity && _lightBeamsChain)
        _lightBeamsChain->RemoveLink(MiddleSpineOf(enemy));
    if (effect.Element != Data::Elements::ElementType::Water) return;
    for (auto it = _wetEnemies.begin(); it != _wetEnemies.end(); ++it)
        if (it->get() == &enemy) {
            // Erasing invalidates the iterator, so the walk must end here.
            _wetEnemies.erase(it);
            return;
        }
}

void ControlPoint::Activate() {
    if (_enemies.empty()) {
        // A point without enemies is the finish.
        _isPassed = true;
        // The passed flag is set first, so a subscriber asking IsPassed gets true. This path never
        // registers for updates.
        Passed.OnNext({});
        Fire(Data::Hub::PlayFinishAnimation);
        return;
    }
    _isActivated = true;
    UpdateSystem::StartUpdate(*this);
    // A passive point is still activated and still waits for its enemies to die; it only skips the
    // chase.
    if (_isPassive || !_player) return;
    Engine::Vector3 target = _player->Position();
    for (auto& enemy : _enemies)
        if (enemy) enemy->Chase(target);
}

void ControlPoint::OnSystemUpdate(float deltaTime) {
    if (!CheckProgress(deltaTime)) return;
    // Updates stop and the flag drops before the signal, so one activation reports Passed once.
    UpdateSystem::StopUpdate(*this);
    _isActivated = false;
    _isPassed = true;
    Passed.OnNext({});
}

bool ControlPoint::CheckProgress(float) const {
    for (auto& enemy : _enemies)
        if (enemy && enemy->IsAlive()) return false;
    return true;
}

void ControlPoint::Update() {
    if (_lightBeamsChain) _lightBeamsChain->UpdateBeams();
    if (!_isActivated) return;
    // Index walk: a death may run handlers that touch this point.
    for (size_t i = 0; i < _enemies.size(); ++i) {
        Enemy* enemy = _enemies[i].get();
        // An enemy can fall and still be in view, so the height test covers those that pass the
        // view test.
        if (enemy && enemy->IsAlive() && (!IsInCameraFov(*enemy) || IsUnderPoint(*enemy)))
            enemy->TakeDamage(enemy->CurrentHealth(), Data::Elements::ElementType::Other);
    }
}

bool ControlPoint::IsInCameraFov(const Enemy& enemy) const {
    Enemies::EnemyBody* body = enemy.Body();
    if (!_mainCamera || !body) return true;
    auto inView = [this](Engine::Vector3 world) {
        Engine::Vector3 v = _mainCamera->WorldToViewportPoint(world);
        // An x of 1.03 still counts as in view, 1.06 does not. The z test is needed because a
        // position behind the camera can also project into this range.
        return v.x > -0.05f && v.x < 1.05f && v.y > -0.05f && v.y < 1.05f && v.z > 0;
    };
    return inView(body->ModelRoot()->position()) || inView(body->MiddleSpineTransform()->position());
}

bool ControlPoint::IsUnderPoint(const Enemy& enemy) const {
    Enemies::EnemyBody* body = enemy.Body();
    if (!body) return false;
    // For a point at height 1.7, a spine at -1.4 gives 3.1 and counts as under; a spine above the
    // point gives a negative value and does not.
    return transform()->position().y - body->MiddleSpineTransform()->position().y > _underPointMaxDistance;
}

void ControlPoint::ToggleContent(bool state) {
    if (_contentRoot && (state || _allowToDisableContent)) _contentRoot->SetActive(state);
}

}  // namespace Levels
