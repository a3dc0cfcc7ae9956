#pragma once
// A crate: a breakable prop that drops a coin where it stood and plays its break sound.

#include <memory>

#include "engine/assets/RemapFields.h"
#include "game/environment/Obstacle.h"
#include "game/frame/Pooling/PoolTemplate.h"
#include "game/frame/Pooling/PoolTemplateData.h"

namespace Audio {
class AudioEvent;
}

namespace Envirnoment {

class Box final : public BreakableObstacle {
public:
    Box() = default;
    SPELLRAIL_CLONABLE(Box)
    std::string TypeName() const override { return "Box"; }

    void SetBreakSound(std::shared_ptr<Audio::AudioEvent> sound) { _breakSound = std::move(sound); }

    template <class V>
    void Reflect(V& v) {
        BreakableObstacle::Reflect(v);
        v("_coinTemplate", _coinTemplate);
    }

protected:
    void Break() override;

private:
    Box(const Box& other)
        : BreakableObstacle(other), _coinTemplate(other._coinTemplate), _breakSound(other._breakSound) {}

    Pooling::PoolTemplate _coinTemplate;
    std::shared_ptr<Audio::AudioEvent> _breakSound;
};

}  // namespace Envirnoment
