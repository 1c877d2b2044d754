#pragma once
// Shader programs from GLSL ES 3.00 sources.

#include "platform/render/Gl.h"

namespace engine {

// A program whose compile and link were asked for but not yet waited on: a driver that works
// on its own thread (a browser's GPU process) builds it while the caller does other work.
struct PendingProgram {
  const char* name = nullptr;
  GLuint vertex = 0;
  GLuint fragment = 0;
  GLuint program = 0;
};

PendingProgram StartProgram(const char* name, const char* vertexSource, const char* fragmentSource);
// Waits for the program; 0 when a stage does not compile or the program does not link, with
// the driver's message logged under the program's name.
GLuint FinishProgram(const PendingProgram& pending);

// Both at once.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

}  // namespace engine
