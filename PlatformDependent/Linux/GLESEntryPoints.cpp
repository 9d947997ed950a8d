// GLESEntryPoints: filling the table by name.
#include "PlatformDependent/Linux/GLESEntryPoints.h"

#include <EGL/egl.h>

#include <cstdio>
#include <string>

namespace
{
GLESEntryPoints s_GLES;

template <typename Function> bool Load(Function& slot, const char* name, const char* suffix = "")
{
    const std::string fullName = std::string("gl") + name + suffix;
    slot = reinterpret_cast<Function>(eglGetProcAddress(fullName.c_str()));
    if (!slot)
        std::fprintf(stderr, "OpenGLES entry point %s is missing\n", fullName.c_str());
    return slot != nullptr;
}
} // namespace

GLESEntryPoints& GetGLES()
{
    return s_GLES;
}

bool LoadGLESEntryPoints(int api)
{
    GLESEntryPoints& gl = s_GLES;
    gl = GLESEntryPoints();
    bool ok = true;
#define ORVIK_LOAD(member) ok = Load(gl.member, #member) && ok
    ORVIK_LOAD(GetError);
    ORVIK_LOAD(GetString);
    ORVIK_LOAD(GetIntegerv);
    ORVIK_LOAD(Viewport);
    ORVIK_LOAD(ClearColor);
    ORVIK_LOAD(Clear);
    ORVIK_LOAD(Flush);
    ORVIK_LOAD(Finish);
    ORVIK_LOAD(Enable);
    ORVIK_LOAD(Disable);
    ORVIK_LOAD(Scissor);
    ORVIK_LOAD(PixelStorei);
    ORVIK_LOAD(ReadPixels);
    ORVIK_LOAD(GenTextures);
    ORVIK_LOAD(DeleteTextures);
    ORVIK_LOAD(BindTexture);
    ORVIK_LOAD(TexParameteri);
    ORVIK_LOAD(TexImage2D);
    ORVIK_LOAD(CopyTexSubImage2D);
    ORVIK_LOAD(DrawArrays);
    ORVIK_LOAD(BindBuffer);
    ORVIK_LOAD(ActiveTexture);

    // ES 1.1 has framebuffer objects only through the OES extension, under its names.
    const char* fbo = api == 1 ? "OES" : "";
#define ORVIK_LOAD_FBO(member) ok = Load(gl.member, #member, fbo) && ok
    ORVIK_LOAD_FBO(GenFramebuffers);
    ORVIK_LOAD_FBO(DeleteFramebuffers);
    ORVIK_LOAD_FBO(BindFramebuffer);
    ORVIK_LOAD_FBO(GenRenderbuffers);
    ORVIK_LOAD_FBO(DeleteRenderbuffers);
    ORVIK_LOAD_FBO(BindRenderbuffer);
    ORVIK_LOAD_FBO(RenderbufferStorage);
    ORVIK_LOAD_FBO(FramebufferRenderbuffer);
    ORVIK_LOAD_FBO(CheckFramebufferStatus);
#undef ORVIK_LOAD_FBO

    if (api == 2)
    {
        ORVIK_LOAD(CreateShader);
        ORVIK_LOAD(ShaderSource);
        ORVIK_LOAD(CompileShader);
        ORVIK_LOAD(GetShaderiv);
        ORVIK_LOAD(DeleteShader);
        ORVIK_LOAD(CreateProgram);
        ORVIK_LOAD(AttachShader);
        ORVIK_LOAD(BindAttribLocation);
        ORVIK_LOAD(LinkProgram);
        ORVIK_LOAD(GetProgramiv);
        ORVIK_LOAD(UseProgram);
        ORVIK_LOAD(GetUniformLocation);
        ORVIK_LOAD(Uniform1i);
        ORVIK_LOAD(VertexAttribPointer);
        ORVIK_LOAD(EnableVertexAttribArray);
    }
    else
    {
        ORVIK_LOAD(MatrixMode);
        ORVIK_LOAD(LoadIdentity);
        ORVIK_LOAD(EnableClientState);
        ORVIK_LOAD(VertexPointer);
        ORVIK_LOAD(TexCoordPointer);
        ORVIK_LOAD(TexEnvi);
        ORVIK_LOAD(Color4f);
    }
#undef ORVIK_LOAD
    if (!ok)
        gl = GLESEntryPoints();
    return ok;
}
