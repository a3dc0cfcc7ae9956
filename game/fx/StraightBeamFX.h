#pragma once
// StraightBeamFX: a beam drawn as a two-point textured line from the start to the requested end.
// Optionally the texture stretches with the beam's length and scrolls along it; both go through the
// line's property block ("_MainTex_ST": scale x, y and offset z, w), so no material is copied.

#include "engine/assets/RemapFields.h"
#include "engine/render/Renderer.h"
#include "game/fx/BeamFX.h"

namespace FX {

class StraightBeamFX final : public BeamFX {
public:
    StraightBeamFX() = default;
    SPELLRAIL_CLONABLE(StraightBeamFX)
    std::string TypeName() const override { return "StraightBeamFX"; }

    void SetStart(Engine::Vector3 pos) override;
    void SetEnd(Engine::Vector3 pos) override;

    Engine::LineRenderer* Line() const { return _line.get(); }
    // Texture scale (x, y) and offset (z, w) as last applied.
    Engine::Vector4 ScaleOffset() const { return _scaleOffset; }

    template <class V>
    void Reflect(V& v) {
        BeamFX::Reflect(v);
        v("_line", _line, {.nonEmpty = true});
        v("_updateScale", _updateScale);
        v("_textureLengthScale", _textureLengthScale);
        v("_updateOffset", _updateOffset);
        v("_textureScrollSpeed", _textureScrollSpeed);
    }

protected:
    void Awake() override;
    // Stretch and scroll, every frame while either is on.
    void Update() override;

private:
    Engine::Ref<Engine::LineRenderer> _line;
    bool _updateScale = false;
    float _textureLengthScale = 1;  // world length of one texture repeat
    bool _updateOffset = false;
    float _textureScrollSpeed = 0;  // texture offset change per second
    Engine::MaterialPropertyBlock _properties;
    Engine::Vector4 _scaleOffset{1, 1, 0, 0};
};

}  // namespace FX
