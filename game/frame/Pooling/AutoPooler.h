#pragma once
// The auto pooler: a generic pooler whose elements may also be reclaimed while in use. Once per
// physics step it adds the fixed step to a timer; every MoveBackToPoolEachX seconds it decommissions
// each in-use element that reports IsAvailable (a sound that has ended, an effect that is done).

#include <vector>

#include "engine/scene/Routine.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/frame/Pooling/PoolTemplate.h"

namespace Pooling {

class AutoPooler : public GenericPooler {
public:
    AutoPooler() = default;
    std::string TypeName() const override { return "AutoPooler"; }

    // Decommissions every in-use element whose IsAvailable is true. An exception from an element
    // is logged and ends this check; the next one runs as usual.
    void CheckAndReturn();

    // Template of the pooled audio players of the sound events.
    PoolTemplate AudioObjectTemplate;
    // Seconds between two reclaim checks.
    float MoveBackToPoolEachX = 5;

    template <class V>
    void Reflect(V& v) {
        v("AudioObjectTemplate", AudioObjectTemplate);
        v("MoveBackToPoolEachX", MoveBackToPoolEachX);
    }

protected:
    void AfterCreate() override;
    void Start() override;
    void OnInstantiatePostProcess(IGenericPoolElement* element) override { element->SetUsesAutoPool(true); }

private:
    Engine::Routine ReclaimLoop();

    Engine::Ref<Engine::Transform> _elementParent;
    float _timer = 0;
    std::vector<IGenericPoolElement*> _cache;
};

}  // namespace Pooling
