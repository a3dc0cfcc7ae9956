#include "game/frame/Pooling/IGenericPoolElement.h"

#include "game/frame/Pooling/ElementSet.h"
#include "game/frame/Pooling/PoolingExt.h"

namespace Pooling {

void IGenericPoolElement::OnDestroyed() {
    PoolingExt::RemoveFromPool(this);
}

void IGenericPoolElement::OnDestroy() {
    OnDestroyed();
    // Covers an element whose pooler is not the registered one: the pool must not keep it.
    if (_run._set) _run._set->Remove(this);
}

}  // namespace Pooling
