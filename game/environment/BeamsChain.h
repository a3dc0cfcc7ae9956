#pragma once
// The arcs a control point draws between its electrified wet enemies: one arc from each link to the
// next, in the order the links were added. Its arc count follows its link count every frame; with
// one link or none it holds no arcs. Arcs a level cleanup took back are forgotten, never reused.

#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/frame/Pooling/PoolTemplate.h"

namespace FX {
class BeamFX;
}

namespace Envirnoment {

class BeamsChain {
public:
    // `beamTemplate`: the pooled arc (an object holding a BeamFX).
    explicit BeamsChain(Pooling::PoolTemplate beamTemplate);
    ~BeamsChain();
    BeamsChain(const BeamsChain&) = delete;
    BeamsChain& operator=(const BeamsChain&) = delete;

    // Appends `link` unless it is already there.
    void AddLink(Engine::Transform* link);
    void RemoveLink(Engine::Transform* link);
    // Every frame: one arc per pair of neighbouring links, surplus arcs returned from the end.
    void UpdateBeams();
    // Takes `count` new arcs from the pool.
    void CreateBeams(int count);

    const std::vector<Engine::Ref<Engine::Transform>>& Links() const { return _links; }
    const std::vector<Engine::Ref<FX::BeamFX>>& Beams() const { return _beams; }

private:
    Pooling::PoolTemplate _beamTemplate;
    std::vector<Engine::Ref<Engine::Transform>> _links;
    std::vector<Engine::Ref<FX::BeamFX>> _beams;
};

}  // namespace Envirnoment
