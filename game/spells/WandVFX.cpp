/*
 * Switches the wand's particles and trails on and off as hub events report the level's progress.
 * Awake ties the subscriptions to the object's lifetime and leaves the wand dark until a start
 * event comes.
 */
#include "game/spells/WandVFX.h"

#include "engine/scene/GameObject.h"
#include "game/frame/Hub.h"

void WandVFX::Awake() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    auto show = [this](const Engine::Unit&) { ShowVFX(); };
    auto hide = [this](const Engine::Unit&) { HideVFX(); };
    lifetime.Add(Data::Hub::SegmentStarted.Subscribe(show));
    lifetime.Add(Data::Hub::LevelStarted.Subscribe(show));
    lifetime.Add(Data::Hub::SegmentCompleted.Subscribe(hide));
    lifetime.Add(Data::Hub::LevelFailed.Subscribe(hide));
    lifetime.Add(Data::Hub::LevelGenerationStarted.Subscribe([this](auto&&) { HideVFX(); }));
    HideVFX();
}

void WandVFX::ShowVFX() {
    for (auto& particles : m_Particles)
        if (particles) particles->Play();
    for (auto& trail : m_Trails)
        if (trail) trail->SetEmitting(true);
}

void WandVFX::HideVFX() {
    for (auto& particles : m_Particles)
        if (particles) particles->Stop(true, Engine::ParticleStopBehavior::StopEmitting);
    for (auto& trail : m_Trails)
        if (trail) {
            // Emission stops before the wipe; stopping alone would leave the trail already drawn.
            trail->SetEmitting(false);
            trail->Clear();
        }
}
