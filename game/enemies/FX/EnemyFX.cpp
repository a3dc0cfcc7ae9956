/*
 * Shows or hides a visual's own object and announces it through one subject shared by all visuals.
 */
#include "game/enemies/FX/EnemyFX.h"

#include "engine/scene/GameObject.h"

namespace Enemies::FX {

Engine::Subject<const EnemyFX*>& EnemyFX::Showing() {
    // Built on first use, so it does not depend on static initialization order.
    static Engine::Subject<const EnemyFX*> showing;
    return showing;
}

void EnemyFX::Play() {
    gameObject()->SetActive(true);
    AnnounceShowing();
}

void EnemyFX::Stop() {
    gameObject()->SetActive(false);
}

}  // namespace Enemies::FX
