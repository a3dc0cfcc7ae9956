#pragma once
// The contract of every pooled component. An element is commissioned (put to use) when it is taken
// from its pool and decommissioned (put away) when it returns; its pool bookkeeping lives in plain
// fields that only the pooling code writes.
//
// Pooled components derive from this class (it is a Behaviour, so gameObject() and transform() are
// the element's object and transform). When the element's object is destroyed the engine calls
// OnDestroyed, which must forget the element in its pool; the base version does that, and an
// element is also taken out of its pool's sets directly, so a pool never holds a freed element.

#include <cstdint>

#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Behaviour.h"

namespace Pooling {

class ElementSet;

class IGenericPoolElement : public Engine::Behaviour {
public:
    // Id of the pool the element belongs to; 0 before it joins one.
    int32_t PoolRef() const { return _run._poolRef; }
    void SetPoolRef(int32_t id) { _run._poolRef = id; }
    // Finished with its job: the auto pooler may reclaim it while it is still in use.
    virtual bool IsAvailable() const = 0;
    bool IsCommissioned() const { return _run._isCommissioned; }
    void SetIsCommissioned(bool value) { _run._isCommissioned = value; }
    bool UsesAutoPool() const { return _run._usesAutoPool; }
    void SetUsesAutoPool(bool value) { _run._usesAutoPool = value; }

    // Put the element to use: activate it, start its behaviour.
    virtual void Commission() = 0;
    // Stop the element, deactivate it and hand it back with PoolingExt::ReturnToPool(this).
    virtual void Decommission() = 0;
    // The element's object is being destroyed. Overrides call this base version, which calls
    // PoolingExt::RemoveFromPool(this).
    virtual void OnDestroyed();

    std::string TypeName() const override { return "IGenericPoolElement"; }

protected:
    IGenericPoolElement() = default;
    // A copy belongs to no pool until a pool adopts it.
    // Runs OnDestroyed; elements put their own teardown in OnDestroyed.
    void OnDestroy() final;

private:
    friend class ElementSet;
    // Runtime state: a copy starts with its own.
    struct RunState {
        int32_t _poolRef = 0;
        bool _isCommissioned = false;
        bool _usesAutoPool = false;
        ElementSet* _set = nullptr;  // the pool set holding the element, if any
        uint32_t _setIndex = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Pooling
