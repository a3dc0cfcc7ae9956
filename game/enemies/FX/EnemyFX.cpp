#include "game/enemies/FX/EnemyFX.h"

#include "engine/scene/GameObject.h"

namespace Enemies::FX {

void EnemyFX::Play() {
    gameObject()->SetActive(true);
}

void EnemyFX::Stop() {
    gameObject()->SetActive(false);
}

}  // namespace Enemies::FX
