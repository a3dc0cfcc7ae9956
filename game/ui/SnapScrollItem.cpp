/*
 * Looks up the object's own rectangle on each call when none is set, without caching it.
 */
#include "game/ui/SnapScrollItem.h"

#include "engine/scene/GameObject.h"

namespace UI {

Engine::RectTransform* SnapScrollItem::ItemRect() const {
    if (Engine::RectTransform* set = _rectTransform.get()) return set;
    return gameObject()->GetComponent<Engine::RectTransform>();
}

}  // namespace UI
