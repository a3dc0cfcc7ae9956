#pragma once
// LineFX: scrolls the texture of any line along it, through the line's property block.

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace FX {

class LineFX final : public Engine::Behaviour {
public:
    LineFX() = default;
    SPELLRAIL_CLONABLE(LineFX)
    std::string TypeName() const override { return "LineFX"; }

    // Texture scale (x, y) and offset (z, w) as last applied.
    Engine::Vector4 ScaleOffset() const { return _scaleOffset; }

    template <class V>
    void Reflect(V& v) {
        v("_line", _line, {.nonEmpty = true});
        v("_updateOffset", _updateOffset);
        v("_textureScrollSpeed", _textureScrollSpeed);
    }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::LineRenderer> _line;
    bool _updateOffset = true;
    float _textureScrollSpeed = 5;  // texture offset change per second
    Engine::MaterialPropertyBlock _properties;
    Engine::Vector4 _scaleOffset{1, 1, 0, 0};
};

}  // namespace FX
