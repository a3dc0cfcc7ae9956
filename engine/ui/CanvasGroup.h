#pragma once
// CanvasGroup: one alpha, an interactable flag and an input-catching flag for a whole subtree of the
// interface. Groups combine down the hierarchy: the alphas multiply and the flags are and-ed, up to
// and including the first group that ignores its parent groups. A disabled group has no effect.

#include "engine/assets/RemapFields.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class GameObject;

class CanvasGroup final : public Behaviour {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;
    SPELLRAIL_CLONABLE(CanvasGroup)
    std::string TypeName() const override { return "CanvasGroup"; }

    // 0 (invisible) .. 1 (default); clamped.
    float alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    // Whether the controls below take input (default true).
    bool interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    // Whether the graphics below can be hit by the pointer, and so catch it (default true).
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the groups on `object` and its ancestors do to it.
    static Effect Resolve(const GameObject* object);

    template <class V>
    void Reflect(V& v) {
        v("alpha", _alpha);
        v("interactable", _interactable);
        v("blocksRaycasts", _blocksRaycasts);
        v("ignoreParentGroups", _ignoreParentGroups);
    }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace Engine
