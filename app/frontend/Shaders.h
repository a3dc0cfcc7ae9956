#pragma once
// The renderer's shaders, GLSL ES 3.00, so a browser build can use them as they are.

namespace Frontend::Shaders {

// A full-screen triangle that paints the sky: a gradient from the horizon colour up to the top
// colour by the height of each pixel's view direction, with a glow around the sun.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

// Depth from the sun, for the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

// Lit solids: vertex colour times the surface colour, under the sun (with soft shadows from the
// shadow map), ambient light from sky and ground, a rim along silhouettes, and distance fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;

// Cutting a surface away in a noise pattern with a glowing edge (SurfaceLook::dissolve): functions
// and the DISSOLVE define, put after the "precision highp float;" line of the shadow or lit fragment
// shader to build the variant that dissolving surfaces are drawn with.
extern const char* const kDissolve;

// Unlit triangles with a colour per vertex: solid, masked by a font atlas, a soft disc, a scrolling
// beam texture, an additive glow, a rounded panel, or the screen's vignette. The fragment shader has
// no #version line: it is built once per fill with "#define FILL n" (the FlatFill value) in front,
// since a software rasteriser runs every branch of one shader that chooses at run time.
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;

}  // namespace Frontend::Shaders
