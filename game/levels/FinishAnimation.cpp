#include "game/levels/FinishAnimation.h"

#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/levels/VirtualCamera.h"

namespace Envirnoment {

void FinishAnimation::Awake() {
    gameObject()->LifetimeDisposables().Add(
        Data::Hub::PlayFinishAnimation.Subscribe([this](const Engine::Unit&) { Play(); }));
    if (_character) _character->SetActive(false);
    if (_camera) _camera->gameObject()->SetActive(false);
}

void FinishAnimation::Play() {
    if (_character) _character->SetActive(true);
    if (_camera) _camera->gameObject()->SetActive(true);
    SignalsFramework::SignalExt::Fire(Data::Hub::FinishAnimationStarted);
}

}  // namespace Envirnoment
