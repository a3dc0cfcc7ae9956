#pragma once
// Where the tutorials point at an enemy: its head.

#include "engine/core/Math.h"

namespace Enemies {
class Enemy;
}

namespace Tutorials {

// The world position of the enemy's head bone, or of the enemy itself while it has no body.
Engine::Vector3 HeadOf(const Enemies::Enemy& enemy);

}  // namespace Tutorials
