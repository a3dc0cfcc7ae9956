/*
 * Keeps the first live registry; once that is destroyed, a newcomer takes over.
 */
#include "game/frame/TemplateReferences.h"

namespace Utility {

void TemplateReferences::Awake() {
    if (_instance && _instance.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    _instance = this;
}

}  // namespace Utility
