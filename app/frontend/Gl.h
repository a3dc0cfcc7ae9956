#pragma once
// The OpenGL ES 3.0 API the renderer is written against (a browser's WebGL 2 offers the same).

#include <GLES3/gl3.h>
