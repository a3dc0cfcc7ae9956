#pragma once
// The renderer's shaders, GLSL ES 3.00, so a browser build can use them as they are.

namespace Frontend::Shaders {

// A full-screen triangle that paints the sky: a gradient from the horizon colour up to the top
// colour by the height of each pixel's view direction.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

// Lit primitives: a sun from above and a sky-to-ground ambient term.
extern const char* const kLitVertex;
extern const char* const kLitFragment;

// Unlit triangles with a colour per vertex: solid, masked by a font atlas, or a soft disc.
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;

}  // namespace Frontend::Shaders
