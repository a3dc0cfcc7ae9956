#pragma once
// BaseFX: the pooled effect base. It makes an effect a pool element and places it; taking it from
// a pool activates it, putting it back deactivates it and hands it to its pool.

#include "engine/core/Math.h"
#include "game/frame/Pooling/IGenericPoolElement.h"

namespace FX {

class BaseFX : public Pooling::IGenericPoolElement {
public:
    std::string TypeName() const override { return "BaseFX"; }

    // The auto pooler may reclaim an available effect; nothing in the game sets it.
    bool IsAvailable() const override { return _isAvailable; }
    void SetIsAvailable(bool value) { _isAvailable = value; }
    bool IsComissioned() const { return IsCommissioned(); }

    // The pool contract.
    void Commission() final { OnComission(); }
    void Decommission() final { OnDecomission(); }
    void OnDestroyed() override;

    // Activates the effect's object.
    virtual void OnComission();
    // Only while commissioned: deactivates the object and hands the effect back to its pool.
    virtual void OnDecomission();
    // Moves the effect to `position` (world).
    virtual void PlayAt(Engine::Vector3 position);

protected:
    BaseFX() = default;

private:
    bool _isAvailable = false;
};

}  // namespace FX
