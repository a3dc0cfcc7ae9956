#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

struct Cast {
    const Canvas* root;
    bool overlay;
    const Camera* camera;
    Vector2 point;
    int depth;
    std::vector<RaycastResult>* out;
};

void Walk(GameObject* go, int order, Cast& cast) {
    if (go->IsDestroyed() || !go->activeInHierarchy()) return;
    if (auto* nested = go->GetComponent<Canvas>(); nested && nested != cast.root) {
        if (!nested->enabled()) return;  // not drawn, so not hit
        if (nested->overrideSorting()) order = nested->sortingOrder();
    }
    for (size_t i = 0, n = go->componentCount(); i < n; ++i) {
        auto* g = dynamic_cast<Graphic*>(go->GetComponentAt(i));
        if (!g || g->IsDestroyed() || !g->enabled()) continue;
        ++cast.depth;
        if (!g->Raycast(cast.point, cast.camera)) continue;
        RaycastResult r;
        r.gameObject = go;
        r.graphic = g;
        r.sortingOrder = order;
        r.depth = cast.depth;
        r.overlay = cast.overlay;
        r.screenPosition = cast.point;
        RectTransformUtility::ScreenPointToWorldPointInRectangle(*g->rectTransform(), cast.point, cast.camera,
                                                                 r.worldPosition);
        r.distance =
            cast.camera ? (r.worldPosition - cast.camera->transform()->position()).magnitude() : 0.0f;
        cast.out->push_back(r);
    }
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) Walk(t->GetChild(i)->gameObject(), order, cast);
}

bool Above(const RaycastResult& a, const RaycastResult& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.distance < b.distance;
}

}  // namespace

EventSystem& EventSystem::current() {
    static EventSystem system;
    return system;
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
    results.clear();
    Cast cast{nullptr, true, nullptr, screenPoint, 0, &results};
    for (Canvas* c : Canvas::allCanvases()) {
        if (c->IsDestroyed() || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        cast.root = c;
        cast.overlay = c->renderMode() == RenderMode::ScreenSpaceOverlay;
        cast.camera = c->eventCamera();
        if (!cast.overlay && !cast.camera) continue;  // a world-space canvas needs a camera to be hit
        Walk(c->gameObject(), c->sortingOrder(), cast);
    }
    std::stable_sort(results.begin(), results.end(), Above);
}

std::shared_ptr<PointerEventData> EventSystem::GetPointer(int pointerId) const {
    for (auto& p : _pointers)
        if (p->pointerId == pointerId) return p;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto p = GetPointer(pointerId);
    return p && p->pointerCurrentRaycast.isValid();
}

void EventSystem::Reset() {
    for (auto& p : _pointers) p->_live = false;
    _pointers.clear();
    _time = 0;
}

void EventSystem::UpdateRaycast(PointerEventData& p) {
    RaycastAll(p.position, _hits);
    p.pointerCurrentRaycast = _hits.empty() ? RaycastResult{} : _hits.front();
}

void EventSystem::Process(float unscaledDeltaTime) {
    if (_processing) {
        Log::Error("EventSystem:: Process called from inside a pointer handler; ignored");
        return;
    }
    _processing = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{_processing};
    if (std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0) _time += unscaledDeltaTime;

    _seen.clear();
    // A copy: handlers run inside this loop and must not be able to pull the list from under it.
    _touches.assign(Input::touches().begin(), Input::touches().end());
    for (const Touch& t : _touches) {
        _seen.push_back(t.fingerId);
        std::shared_ptr<PointerEventData> p = GetPointer(t.fingerId);
        if (t.phase == TouchPhase::Began) {
            if (p) {
                // The old record of a reused finger id was never released: end it first.
                std::erase(_pointers, p);
                Release(*p, true);
            }
            p = std::make_shared<PointerEventData>();
            p->pointerId = t.fingerId;
            p->position = t.position;
            p->_live = true;
            _pointers.push_back(p);
            UpdateRaycast(*p);
            Press(*p);
            continue;
        }
        if (!p) continue;  // a finger whose touch began before we could see it
        p->position = t.position;
        p->delta = t.deltaPosition;
        UpdateRaycast(*p);
        if (t.IsDown()) {
            Drag(*p);
        } else {
            std::erase(_pointers, p);
            Release(*p, t.phase == TouchPhase::Canceled);
        }
    }
    // A finger that disappeared without an end is canceled.
    for (size_t i = 0; i < _pointers.size();) {
        if (std::find(_seen.begin(), _seen.end(), _pointers[i]->pointerId) != _seen.end()) {
            ++i;
            continue;
        }
        std::shared_ptr<PointerEventData> p = _pointers[i];
        _pointers.erase(_pointers.begin() + static_cast<std::ptrdiff_t>(i));
        Release(*p, true);
    }
}

void EventSystem::Press(PointerEventData& p) {
    p.eligibleForClick = true;
    p.delta = {};
    p.dragging = false;
    p.useDragThreshold = true;
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;
    p.clickTime = _time;
    GameObject* hit = p.pointerCurrentRaycast.gameObject.get();
    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, p, &IPointerDownHandler::OnPointerDown);
    // An object that only handles clicks is pressed too, so that it can be clicked.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    p.pointerPress = pressed;
    p.rawPointerPress = hit;
    p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
}

void EventSystem::Drag(PointerEventData& p) {
    if (!p.IsPointerMoving() || !p.pointerDrag) return;
    if (!p.dragging) {
        float threshold = static_cast<float>(_dragThreshold);
        if (p.useDragThreshold && (p.position - p.pressPosition).sqrMagnitude() < threshold * threshold)
            return;
        ExecuteEvents::Execute<IBeginDragHandler>(p.pointerDrag.get(), p, &IBeginDragHandler::OnBeginDrag);
        p.dragging = true;
    }
    if (p.pointerPress.get() != p.pointerDrag.get()) {
        // Dragging something else than what was pressed releases the press: no click will come.
        ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.get(), p, &IPointerUpHandler::OnPointerUp);
        p.eligibleForClick = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(p.pointerDrag.get(), p, &IDragHandler::OnDrag);
}

void EventSystem::Release(PointerEventData& p, bool canceled) {
    ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.get(), p, &IPointerUpHandler::OnPointerUp);
    GameObject* press = p.pointerPress.get();
    GameObject* under =
        ExecuteEvents::GetEventHandler<IPointerClickHandler>(p.pointerCurrentRaycast.gameObject.get());
    if (!canceled && p.eligibleForClick && press && press == under)
        ExecuteEvents::Execute<IPointerClickHandler>(press, p, &IPointerClickHandler::OnPointerClick);
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    if (p.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(p.pointerDrag.get(), p, &IEndDragHandler::OnEndDrag);
    p.dragging = false;
    p.pointerDrag = nullptr;
    p._live = false;
}

GameObject* EventSystem::RetargetPointer(PointerEventData& p) {
    if (!p.IsLive()) return nullptr;
    std::vector<RaycastResult> hits;
    RaycastAll(p.position, hits);
    if (hits.empty()) return nullptr;
    GameObject* hit = hits.front().gameObject.get();
    p.pointerCurrentRaycast = hits.front();
    GameObject* press = ExecuteEvents::GetEventHandler<IPointerDownHandler>(hit);
    p.pointerPress = press;
    p.rawPointerPress = hit;
    p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    if (press) ExecuteEvents::Execute<IPointerDownHandler>(press, p, &IPointerDownHandler::OnPointerDown);
    return press;
}

}  // namespace Engine
