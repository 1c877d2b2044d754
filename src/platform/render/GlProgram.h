#pragma once
// Shader programs from GLSL ES 3.00 sources.

#include "platform/render/Gl.h"

namespace engine {

// Compiles and links a program; 0 when a stage does not compile or the program does not link,
// with the driver's message logged under the program's name.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

}  // namespace engine
