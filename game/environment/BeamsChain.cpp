/*
 * Keeps a row of pooled arcs matched to an ordered list of transforms. AddLink and RemoveLink only
 * edit the list; UpdateBeams does the rest: it drops dead entries, takes or returns arcs until the
 * count fits, and moves both ends of each arc. A change to the links therefore shows only at the
 * next UpdateBeams.
 */
#include "game/environment/BeamsChain.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/fx/BeamFX.h"

namespace Envirnoment {

BeamsChain::BeamsChain(Pooling::PoolTemplate beamTemplate) : _beamTemplate(beamTemplate) {
    // Enough for a busy point, so adding links does not allocate mid-fight.
    _links.reserve(16);
    _beams.reserve(16);
}

BeamsChain::~BeamsChain() {
    for (auto& b : _beams)
        if (FX::BeamFX* beam = b.get()) beam->Decommission();
}

void BeamsChain::AddLink(Engine::Transform* link) {
    if (!link) return;
    for (auto& l : _links)
        if (l.get() == link) return;
    _links.emplace_back(link);
}

void BeamsChain::RemoveLink(Engine::Transform* link) {
    auto it = std::find_if(_links.begin(), _links.end(), [link](const auto& l) { return l.get() == link; });
    if (it != _links.end()) _links.erase(it);
}

void BeamsChain::CreateBeams(int count) {
    for (int i = 0; i < count; ++i) {
        FX::BeamFX* beam = _beamTemplate ? Pooling::PoolingExt::Pool<FX::BeamFX>(_beamTemplate) : nullptr;
        if (!beam) return;
        _beams.emplace_back(beam);
    }
}

void BeamsChain::UpdateBeams() {
    // Arcs that went back to the pool without us (a cleanup) are no longer ours.
    std::erase_if(_beams, [](const Engine::Ref<FX::BeamFX>& b) { return !b || !b->IsCommissioned(); });
    // Links whose objects are gone leave the chain.
    std::erase_if(_links, [](const Engine::Ref<Engine::Transform>& l) { return !l; });
    // The cast to int comes before the subtraction, so an empty list gives -1, clamped to 0, and
    // not a huge unsigned number. Four links give 3 segments; with 1 arc held, 2 more are
    // requested.
    int segments = std::max(0, static_cast<int>(_links.size()) - 1);
    if (static_cast<int>(_beams.size()) < segments) CreateBeams(segments - static_cast<int>(_beams.size()));
    // CreateBeams stops early when the pool gives nothing, so there can be fewer arcs than
    // segments; pairs at the end then go undrawn.
    int drawn = std::min(segments, static_cast<int>(_beams.size()));
    for (int i = 0; i < drawn; ++i) {
        FX::BeamFX* beam = _beams[i].get();
        beam->gameObject()->SetActive(true);
        beam->SetStart(_links[i]->position());
        beam->SetEnd(_links[i + 1]->position());
    }
    while (static_cast<int>(_beams.size()) > segments) {
        if (FX::BeamFX* beam = _beams.back().get()) beam->Decommission();
        _beams.pop_back();
    }
}

}  // namespace Envirnoment
