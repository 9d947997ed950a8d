// GLESEntryPoints loader: filling the table by name.
#include "PlatformDependent/Linux/GLESEntryPoints.h"

#include <EGL/egl.h>

#include <cstdio>
#include <string>

namespace
{
// Looks up "gl" + name + suffix and stores the result in slot, null if not found: "GenBuffers"
// with an empty suffix asks for "glGenBuffers". Only a missing required name gives false.
template <typename Function> bool Load(Function& slot, const char* name, const char* suffix, bool required)
{
    const std::string fullName = std::string("gl") + name + suffix;
    slot = reinterpret_cast<Function>(eglGetProcAddress(fullName.c_str()));
    if (!slot && required)
        std::fprintf(stderr, "OpenGLES entry point %s is missing\n", fullName.c_str());
    return slot != nullptr || !required;
}
} // namespace

bool LoadGLESEntryPoints(int api)
{
    GLESEntryPoints& gl = GetGLES();
    // Pointers loaded for an earlier context must not linger in the table.
    gl = GLESEntryPoints();
    bool ok = true;
// Load stands left of &&, so it still runs once ok is false, and one pass reports all the missing
// names.
#define ORVIK_LOAD(ret, name, params) ok = Load(gl.name, #name, "", true) && ok;
    ORVIK_GLES_COMMON_ENTRY_POINTS(ORVIK_LOAD)
#undef ORVIK_LOAD

    // ES 1.1 has framebuffer objects only through the OES extension, under its names.
    const char* fbo = api == 1 ? "OES" : "";
// The suffix changes only the name looked up; the slot stays the same for both APIs.
#define ORVIK_LOAD_FBO(ret, name, params) ok = Load(gl.name, #name, fbo, true) && ok;
    ORVIK_GLES_FRAMEBUFFER_ENTRY_POINTS(ORVIK_LOAD_FBO)
#undef ORVIK_LOAD_FBO

#define ORVIK_LOAD(ret, name, params) ok = Load(gl.name, #name, "", true) && ok;
#define ORVIK_LOAD_OPTIONAL(ret, name, params) Load(gl.name, #name, "", false);
    if (api == 2)
    {
        ORVIK_GLES2_ENTRY_POINTS(ORVIK_LOAD)
        ORVIK_GLES2_EXTENSION_ENTRY_POINTS(ORVIK_LOAD_OPTIONAL)
    }
    else
    {
        ORVIK_GLES1_ENTRY_POINTS(ORVIK_LOAD)
        ORVIK_GLES2_EXTENSION_ENTRY_POINTS(ORVIK_LOAD_OPTIONAL)
    }
#undef ORVIK_LOAD
#undef ORVIK_LOAD_OPTIONAL
    // Null extension slots don't count here, as their Load results are dropped.
    if (!ok)
        gl = GLESEntryPoints();
    return ok;
}
