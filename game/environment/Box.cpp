#include "game/environment/Box.h"

#include "game/frame/Pooling/PoolingExt.h"
#include "game/fx/AudioEventExt.h"

namespace Envirnoment {

void Box::Break() {
    BreakableObstacle::Break();
    Engine::Vector3 at = transform()->position();
    // The coin credits itself when it is taken from its pool.
    if (_coinTemplate)
        if (auto* coin = Pooling::PoolingExt::Pool<Pooling::IGenericPoolElement>(_coinTemplate))
            coin->transform()->SetPosition(at);
    if (_breakSound) Audio::AudioEventExt::PoolPlay(_breakSound, at);
}

}  // namespace Envirnoment
