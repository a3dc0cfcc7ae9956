#pragma once
// The shrink of broken pieces after a break: full size for a delay, then a linear shrink to nothing
// over a duration of game time, then hidden. Protective gear and breakable props share it; each
// walks its own shard list with the scale factor a step hands back.

namespace FX {

class ShardFadeout {
public:
    enum class Stage { Waiting, Shrinking, Done };

    // delay, duration: seconds (defaults 0.8 and 0.5 where the pieces use them).
    void Begin(float delay, float duration);
    // One frame of `deltaTime` seconds. While Shrinking, `scale` is the factor of the start scale
    // (1 down to 0) the pieces take now.
    Stage Step(float deltaTime, float& scale);

    float _fadeoutTimer = 0;
    float _fadeoutStartTime = 0;

private:
    float _fadeoutDuration = 0.5f;
};

}  // namespace FX
