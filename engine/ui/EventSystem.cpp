#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/ModuleState.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentCast.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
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

enum class Kind : uint8_t { Unknown, Other, Rect, Canvas, Group, Mask, Graphic };

// What a class is to the walk: the engine's own types by their exact type, anything else may still
// be a custom graphic.
Kind KindOfClass(Component* c) {
    const std::type_info& t = typeid(*c);
    if (t == typeid(Transform)) return Kind::Other;
    if (t == typeid(RectTransform)) return Kind::Rect;
    if (t == typeid(Image) || t == typeid(Text)) return Kind::Graphic;
    if (t == typeid(CanvasGroup)) return Kind::Group;
    if (t == typeid(Canvas)) return Kind::Canvas;
    if (t == typeid(RectMask2D)) return Kind::Mask;
    return dynamic_cast<Graphic*>(c) ? Kind::Graphic : Kind::Other;
}

// Every component of every canvas is classified on every raycast, so the answer is kept per class.
Kind Classify(Component* c, Graphic*& graphic) {
    static std::vector<Kind> kinds;
    uint32_t index = c->ClassIndex();
    if (index >= kinds.size()) kinds.resize(index + 1, Kind::Unknown);
    if (kinds[index] == Kind::Unknown) kinds[index] = KindOfClass(c);
    if (kinds[index] == Kind::Graphic) graphic = ComponentCast<Graphic>(c);
    return kinds[index];
}

// The pointer's ray in some transform's local space.
struct LocalRay {
    Vector3 origin, direction;
    bool valid = true;  // false under a zero scale, where nothing can be hit
};

// From the parent's space into `t`'s own: one level of the inverse transform.
LocalRay IntoLocal(const Transform& t, const LocalRay& r) {
    Vector3 s = t.localScale();
    if (!r.valid || s.x == 0 || s.y == 0 || s.z == 0) return {{}, {}, false};
    Quaternion inv = Quaternion::Inverse(t.localRotation());
    Vector3 o = inv * (r.origin - t.localPosition());
    Vector3 d = inv * r.direction;
    return {{o.x / s.x, o.y / s.y, o.z / s.z}, {d.x / s.x, d.y / s.y, d.z / s.z}, true};
}

// Pre-order over the canvas tree, carrying the pointer's ray in the parent's space, the parent's
// rectangle size and whether the canvas groups above let raycasts through, so each object costs one
// step of work.
void Walk(GameObject* go, int order, const LocalRay& parentRay, Vector2 parentSize, bool blocks, Cast& cast) {
    if (go->IsDestroyed() || !go->activeInHierarchy()) return;
    RectTransform* rt = nullptr;
    bool groupBlocks = true, ignoreParents = false, masks = false;
    size_t n = go->componentCount();
    for (size_t i = 0; i < n; ++i) {
        Component* c = go->GetComponentAt(i);
        if (c->IsDestroyed()) continue;
        Graphic* g = nullptr;
        switch (Classify(c, g)) {
            case Kind::Rect:
                if (!rt) rt = static_cast<RectTransform*>(c);
                break;
            case Kind::Canvas: {
                auto* nested = static_cast<Canvas*>(c);
                if (nested == cast.root) break;
                if (!nested->enabled()) return;  // not drawn, so not hit
                if (nested->overrideSorting()) order = nested->sortingOrder();
                break;
            }
            case Kind::Mask:
                masks = masks || static_cast<RectMask2D*>(c)->enabled();
                break;
            case Kind::Group: {
                auto* group = static_cast<CanvasGroup*>(c);
                if (!group->enabled()) break;
                groupBlocks = groupBlocks && group->blocksRaycasts();
                ignoreParents = ignoreParents || group->ignoreParentGroups();
                break;
            }
            default:
                break;
        }
    }
    blocks = groupBlocks && (ignoreParents || blocks);
    Rect rect = rt ? rt->RectForParentSize(parentSize) : Rect{};
    Transform* t = go->transform();
    LocalRay ray = IntoLocal(*t, parentRay);
    // Where the ray meets this object's plane (local z = 0), if it does.
    bool meets = ray.valid && std::fabs(ray.direction.z) > 1e-9f;
    float along = meets ? -ray.origin.z / ray.direction.z : 0.0f;
    if (cast.camera && along < 0) meets = false;  // behind the camera
    Vector3 local = ray.origin + ray.direction * along;
    // A mask the pointer is outside of hides this object and everything below it from the pointer.
    if (masks && !(meets && rect.Contains({local.x, local.y}))) blocks = false;
    for (size_t i = 0; i < n; ++i) {
        Graphic* g = nullptr;
        Component* c = go->GetComponentAt(i);
        if (c->IsDestroyed() || Classify(c, g) != Kind::Graphic || !g->enabled()) continue;
        ++cast.depth;
        if (!blocks || !rt || !meets || !g->raycastTarget() || !rect.Contains({local.x, local.y})) continue;
        Vector3 world = t->TransformPoint({local.x, local.y, 0});
        RaycastResult r;
        r.gameObject = go;
        r.graphic = g;
        r.sortingOrder = order;
        r.depth = cast.depth;
        r.overlay = cast.overlay;
        r.screenPosition = cast.point;
        r.worldPosition = world;
        r.distance = cast.camera ? (world - cast.camera->transform()->position()).magnitude() : 0.0f;
        cast.out->push_back(r);
    }
    for (int i = 0; i < t->childCount(); ++i)
        Walk(t->GetChild(i)->gameObject(), order, ray, rect.size(), blocks, cast);
}

bool Above(const RaycastResult& a, const RaycastResult& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.distance < b.distance;
}

}  // namespace

EventSystem& EventSystem::Current() {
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
        // The ray in the space of the canvas's parent (the world, for a canvas at the scene root).
        LocalRay ray;
        if (cast.camera) {
            Ray r = cast.camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
            ray.origin = r.origin;
            ray.direction = r.direction;
        } else {
            ray.origin = {screenPoint.x, screenPoint.y, 0};
            ray.direction = Vector3::forward();
        }
        if (Transform* parent = c->transform()->parent()) {
            ray.origin = parent->InverseTransformPoint(ray.origin);
            ray.direction = parent->InverseTransformVector(ray.direction);
        }
        // A root canvas lays out in an empty parent rectangle, like any rectangle without a parent one.
        Walk(c->gameObject(), c->sortingOrder(), ray, Vector2{}, true, cast);
    }
    // Depths are unique across the whole cast, so the order is total and std::sort (which, unlike
    // stable_sort, needs no buffer) is deterministic.
    std::sort(results.begin(), results.end(), Above);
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

bool EventSystem::IsPressing(const GameObject* target) const {
    for (const auto& p : _pointers)
        if (p->eligibleForClick && p->pointerPress.get() == target) return true;
    return false;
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

namespace {
[[maybe_unused]] const bool g_resetRegistered =
    ModuleState::AddResetHook(ModuleState::ResetStage::Modules, [] { EventSystem::Current().Reset(); });
}  // namespace

}  // namespace Engine
