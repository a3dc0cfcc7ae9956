#pragma once
// GestureMatcher: matches a drawing against template drawings, after the Protractor method: each
// drawing is resampled to kPoints points spaced evenly along its path, moved so that its centroid is
// the origin and scaled to unit length as one vector; the two drawings are turned against each other
// by the best angle, found in closed form. That makes matching independent of position and size;
// turning is allowed up to a limit, so that runes which differ only by their orientation stay apart.
// The score is the mean of two cosines at that angle: of the point vectors (where the path goes) and
// of the directions of its steps (how it gets there), the second of which keeps loose scribbles
// away from zigzag and wave runes. Each template is tried in both directions of travel, so a rune
// drawn backwards still matches, and a closed drawing (one that ends near where it began) is tried
// from starting points an eighth of its length apart, then two points either side of the best,
// against the closed templates, so a circle may start anywhere.
//
// Strokes of a multistroke drawing are joined in the order given, the pen-up jumps included: the
// drawing is matched as one path, which is sound for templates drawn with the same stroke order.
//
// Matching allocates nothing: templates and the candidate live in fixed-size records.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace Engine::Gestures {

using Stroke = std::vector<Vector2>;

struct GestureMatch {
    int label = -1;       // the matched template's label; -1 when nothing matched
    float score = -1.0f;  // -1..1 (1: the same shape)
    explicit operator bool() const { return label >= 0; }
};

class GestureMatcher {
public:
    static constexpr int kPoints = 32;

    GestureMatcher() { SetMaxRotation(40.0f); }

    // Largest turn between a drawing and a template, degrees (default 40). 180 matches any turn.
    void SetMaxRotation(float degrees);

    // Adds a template under `label` (a caller's index, >= 0). False, and nothing added, when the
    // drawing has no length (no points, or all on one spot).
    bool AddTemplate(int label, std::span<const Stroke> strokes);
    void Clear();
    size_t TemplateCount() const { return _labels.size(); }

    // The best template for `strokes`, whatever its score; none when there is no template or the
    // drawing has no length.
    GestureMatch Match(std::span<const Stroke> strokes) const;

    // Length of the path through every point of `strokes`, in their units (jumps between strokes
    // included).
    static float PathLength(std::span<const Stroke> strokes);

private:
    // A resampled drawing: its unit point vector, its unit step directions, and whether it is closed.
    struct Shape {
        float points[2 * kPoints];
        float steps[2 * (kPoints - 1)];
        bool closed = false;
    };
    // The resampled points as a loop: centred and scaled, with a step from each point to the next
    // and one from the last back to the first.
    struct Loop {
        float points[2 * kPoints];
        float steps[2 * kPoints];
        bool closed = false;
    };
    static bool Resample(std::span<const Stroke> strokes, float (&out)[2 * kPoints]);
    static void Describe(const float (&raw)[2 * kPoints], Loop& out);
    static void Arrange(const Loop& loop, int first, bool reverse, Shape& out);
    float Similarity(const Shape& templ, const Shape& candidate) const;

    std::vector<Shape> _templates;
    std::vector<int> _labels;
    float _cosLimit = 1, _sinLimit = 0;
    mutable float _raw[2 * kPoints]{};
    mutable Loop _loop{};
    mutable Shape _candidate{};
};

}  // namespace Engine::Gestures
