#pragma once
// The moments the game is photographed when screenshots are asked for: a level waiting in the lobby,
// each segment start, the level's first kill (a hand is firing then), a win and a fail; and each
// element visual the first time it shows on an enemy in the run ("Level_1-fx-Ice", named by the
// visual's object). Names carry the level the player sees ("Level_2-segment-3"), so a folder of
// pictures reads as the road of the run.

#include "engine/core/Rx.h"

namespace Spellrail {

// Subscribes to the hub; the returned handle ends the subscriptions.
Engine::Disposable RequestScreenshotsAtGameMoments();

}  // namespace Spellrail
