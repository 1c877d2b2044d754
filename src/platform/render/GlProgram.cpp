/*
 * Builds shader programs in two halves so that the driver can work in between. StartProgram issues
 * the compiles and the link and asks for no result; FinishProgram asks for the link status, logs
 * what failed and releases the shader objects. BuildProgram runs both back to back. Each
 * PendingProgram should be finished once, since finishing deletes its shaders.
 */
#include "platform/render/GlProgram.h"

#include <algorithm>
#include <string>

#include "platform/log/Log.h"

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The reported length counts the closing NUL. At least one character is kept, so a length of 0
  // still leaves a valid buffer.
  std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  // Cuts the text at its first NUL, or keeps it whole if there is none.
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  return text.empty() ? "no message from the driver" : text;
}

GLuint StartShader(GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// Reports a stage that did not compile; true when it did.
bool ReportCompile(const char* name, GLenum stage, GLuint shader) {
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return true;
  Log::Error(std::string("renderer: the ") + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
             " shader of the " + name + " program does not compile: " + InfoLog(shader, false));
  return false;
}

}  // namespace

PendingProgram StartProgram(const char* name, const char* vertexSource,
                            const char* fragmentSource) {
  PendingProgram pending{name, StartShader(GL_VERTEX_SHADER, vertexSource),
                         StartShader(GL_FRAGMENT_SHADER, fragmentSource), glCreateProgram()};
  glAttachShader(pending.program, pending.vertex);
  glAttachShader(pending.program, pending.fragment);
  // Linking is requested without checking the compiles: a stage that failed makes the link fail as
  // well, so one status covers everything.
  glLinkProgram(pending.program);
  return pending;
}

GLuint FinishProgram(const PendingProgram& pending) {
  GLuint program = pending.program;
  GLint linked = GL_FALSE;
  // This query is where the caller waits for the driver.
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    // Asking a stage only now keeps the usual path free of waits; a stage that failed says why.
    if (ReportCompile(pending.name, GL_VERTEX_SHADER, pending.vertex) &&
        ReportCompile(pending.name, GL_FRAGMENT_SHADER, pending.fragment)) {
      // Reached only when both stages compiled; otherwise the first failing stage has already been
      // logged, and the fragment stage is not asked after a vertex failure.
      Log::Error(std::string("renderer: the ") + pending.name +
                 " program does not link: " + InfoLog(program, true));
    }
    glDeleteProgram(program);
    program = 0;
  }
  // A linked program keeps its shaders' code; the shader objects are no longer needed.
  glDeleteShader(pending.vertex);
  glDeleteShader(pending.fragment);
  return program;
}

GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
  return FinishProgram(StartProgram(name, vertexSource, fragmentSource));
}

}  // namespace engine
