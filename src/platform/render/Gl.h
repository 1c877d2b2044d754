#pragma once
// The OpenGL ES 3.0 API, which WebGL 2 offers call for call. Only the renderer and the front
// ends include this; the game never sees GL.

#include <GLES3/gl3.h>
