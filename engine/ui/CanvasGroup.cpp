/*
 * Limits a group's alpha to a valid range and works out the combined effect on an object by
 * walking from it up through its parents, starting from neutral values.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace Engine {

void CanvasGroup::SetAlpha(float alpha) {
    // A non-finite alpha becomes 1, so it cannot spread through the product in Resolve.
    _alpha = std::isfinite(alpha) ? Mathf::Clamp01(alpha) : 1.0f;
}

CanvasGroup::Effect CanvasGroup::Resolve(const GameObject* object) {
    Effect e;
    for (const GameObject* go = object; go;
         go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr) {
        bool stop = false;
        for (size_t i = 0, n = go->componentCount(); i < n; ++i) {
            auto* g = ComponentCast<CanvasGroup>(go->GetComponentAt(i));
            if (!g || g->IsDestroyed() || !g->enabled()) continue;
            e.alpha *= g->_alpha;
            e.interactable = e.interactable && g->_interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->_blocksRaycasts;
            // Acted on only after the component loop, so other groups on the same object still
            // count.
            stop = stop || g->_ignoreParentGroups;
        }
        if (stop) break;
    }
    return e;
}

}  // namespace Engine
