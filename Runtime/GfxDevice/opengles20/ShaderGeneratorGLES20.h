// ShaderGeneratorGLES20: turns a fixed-function key into GLSL ES 1.00 vertex and fragment shader
// texts that use the engine's built-in uniform names (lighting per vertex, fog factor per vertex,
// texture stages with their combiners, coordinate generation and the alpha test per fragment).
//
// Threads: any (pure text); the device calls it on the main thread.
#pragma once

#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"

#include <string>

std::string GenerateVertexShader(const FixedFunctionStateGLES20& state);
std::string GenerateFragmentShader(const FixedFunctionStateGLES20& state);
