#pragma once
// LineRenderer: a strip of connected segments through its positions (beams, aim lines, trails),
// drawn unlit and facing the camera. Headless builds only carry it; a front end draws the enabled
// ones at the end of the frame.
//
// Positions are world points with useWorldSpace (the default), else points in the object's local
// space. The width runs linearly from startWidth at the first point to endWidth at the last (world
// units), and so does the colour; alpha below 1 is see-through. With `loop` the last point joins
// the first.

#include <span>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class LineRenderer final : public Behaviour {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer& other)
        : Behaviour(other),
          _positions(other._positions),
          _useWorldSpace(other._useWorldSpace),
          _loop(other._loop),
          _startWidth(other._startWidth),
          _endWidth(other._endWidth),
          _startColor(other._startColor),
          _endColor(other._endColor) {}
    SPELLRAIL_CLONABLE(LineRenderer)
    std::string TypeName() const override { return "LineRenderer"; }

    // Enabled line renderers on active objects, in the order they were enabled.
    static const std::vector<LineRenderer*>& allRenderers();

    int positionCount() const { return static_cast<int>(_positions.size()); }
    // Grows with copies of the last point (or the origin), or drops points from the end; negative is 0.
    void SetPositionCount(int count);
    // Throws ArgumentOutOfRangeError outside 0..positionCount()-1.
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    // Replaces every point.
    void SetPositions(std::span<const Vector3> positions) {
        _positions.assign(positions.begin(), positions.end());
    }
    std::span<const Vector3> positions() const { return _positions; }

    bool useWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool value) { _useWorldSpace = value; }
    bool loop() const { return _loop; }
    void SetLoop(bool value) { _loop = value; }
    // World units (default 0.1); negative or non-finite becomes 0.
    float startWidth() const { return _startWidth; }
    void SetStartWidth(float width);
    float endWidth() const { return _endWidth; }
    void SetEndWidth(float width);
    // Sets both widths.
    void SetWidth(float width) {
        SetStartWidth(width);
        SetEndWidth(width);
    }
    Color startColor() const { return _startColor; }
    void SetStartColor(Color c) { _startColor = c; }
    Color endColor() const { return _endColor; }
    void SetEndColor(Color c) { _endColor = c; }
    // Sets both colours.
    void SetColor(Color c) { _startColor = _endColor = c; }

    // Point `index` in world space.
    Vector3 WorldPosition(int index) const;

    template <class V>
    void Reflect(V& v) {
        v("positions", _positions);
        v("useWorldSpace", _useWorldSpace);
        v("loop", _loop);
        v("startWidth", _startWidth, {.min = 0});
        v("endWidth", _endWidth, {.min = 0});
        v("startColor", _startColor);
        v("endColor", _endColor);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> _positions;
    bool _useWorldSpace = true;
    bool _loop = false;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    Color _startColor = Color::white();
    Color _endColor = Color::white();
};

}  // namespace Engine
