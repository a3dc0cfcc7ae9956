/*
 * Sends a player's setup on to the overload that configures its audio source.
 */
#include "game/fx/AudioEvent.h"

#include "game/fx/AudioObject.h"

namespace Audio {

int AudioEvent::Setup(AudioObject& audioObject, int nonRepeatIndex) {
    return Setup(audioObject.MimicSource(), nonRepeatIndex);
}

}  // namespace Audio
