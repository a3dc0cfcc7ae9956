#pragma once
// Reads the engine's state at the end of a frame into a DrawFrame: the sky of RenderSettings, the
// main camera, every enabled MeshRenderer and LineRenderer (in their drawn colour, see Renderer),
// the live particles of every enabled ParticleSystem,
// and the interface of every root canvas
// in drawing order (see engine/ui/Canvas.h): images as coloured quads (filled ones cut to their fill
// amount), texts as glyphs, all with the alpha of the canvas groups above them.

#include "app/frontend/DrawFrame.h"

namespace Frontend {

class Font;

// The sky colours used when no sky material is set.
inline constexpr Engine::Color kDefaultSkyTop{0.44f, 0.66f, 0.86f, 1};
inline constexpr Engine::Color kDefaultSkyHorizon{0.81f, 0.89f, 0.95f, 1};
// The colour of a mesh without a material or a "_Color" of its own.
inline constexpr Engine::Color kDefaultMeshColor{0.8f, 0.8f, 0.8f, 1};

// Fills `frame` (cleared first).
void CollectFrame(DrawFrame& frame, Font& font);

}  // namespace Frontend
