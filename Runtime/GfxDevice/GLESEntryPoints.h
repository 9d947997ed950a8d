// GLESEntryPoints: the one table through which the engine and the platform layer call OpenGL ES.
// The platform fills it with eglGetProcAddress for the context's API, so nothing links a GL
// library and tests can wrap every entry (tests/gfx counts and records the calls). The lists
// below are the only place an entry point is named: the table, the loader and the test layer are
// all made from them. Only ES 2.0 and ES 1.1 entry points are listed on purpose: Mesa answers a
// 2.0 request with a 3.2 context, and nothing else would stop ES3-only calls from creeping in.
//
// Threads: main thread (the thread whose context is current).
#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

// X(return type, name without "gl", parameter list).
// Both APIs, under the same names.
#define ORVIK_GLES_COMMON_ENTRY_POINTS(X)                                                                              \
    X(GLenum, GetError, ())                                                                                            \
    X(const GLubyte*, GetString, (GLenum))                                                                             \
    X(void, GetIntegerv, (GLenum, GLint*))                                                                             \
    X(void, GetFloatv, (GLenum, GLfloat*))                                                                             \
    X(void, Viewport, (GLint, GLint, GLsizei, GLsizei))                                                                \
    X(void, ClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                                                          \
    X(void, ClearDepthf, (GLfloat))                                                                                    \
    X(void, ClearStencil, (GLint))                                                                                     \
    X(void, Clear, (GLbitfield))                                                                                       \
    X(void, Flush, ())                                                                                                 \
    X(void, Finish, ())                                                                                                \
    X(void, Enable, (GLenum))                                                                                          \
    X(void, Disable, (GLenum))                                                                                         \
    X(GLboolean, IsEnabled, (GLenum))                                                                                  \
    X(void, Scissor, (GLint, GLint, GLsizei, GLsizei))                                                                 \
    X(void, DepthFunc, (GLenum))                                                                                       \
    X(void, DepthMask, (GLboolean))                                                                                    \
    X(void, ColorMask, (GLboolean, GLboolean, GLboolean, GLboolean))                                                   \
    X(void, BlendFunc, (GLenum, GLenum))                                                                               \
    X(void, CullFace, (GLenum))                                                                                        \
    X(void, FrontFace, (GLenum))                                                                                       \
    X(void, PolygonOffset, (GLfloat, GLfloat))                                                                         \
    X(void, StencilFunc, (GLenum, GLint, GLuint))                                                                      \
    X(void, StencilOp, (GLenum, GLenum, GLenum))                                                                       \
    X(void, StencilMask, (GLuint))                                                                                     \
    X(void, LineWidth, (GLfloat))                                                                                      \
    X(void, PixelStorei, (GLenum, GLint))                                                                              \
    X(void, ReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))                                       \
    X(void, GenTextures, (GLsizei, GLuint*))                                                                           \
    X(void, DeleteTextures, (GLsizei, const GLuint*))                                                                  \
    X(void, BindTexture, (GLenum, GLuint))                                                                             \
    X(GLboolean, IsTexture, (GLuint))                                                                                  \
    X(void, ActiveTexture, (GLenum))                                                                                   \
    X(void, TexParameteri, (GLenum, GLenum, GLint))                                                                    \
    X(void, TexParameterf, (GLenum, GLenum, GLfloat))                                                                  \
    X(void, GetTexParameteriv, (GLenum, GLenum, GLint*))                                                               \
    X(void, TexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))                  \
    X(void, TexSubImage2D, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*))               \
    X(void, CompressedTexImage2D, (GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const void*))              \
    X(void, CompressedTexSubImage2D, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLsizei, const void*))    \
    X(void, CopyTexImage2D, (GLenum, GLint, GLenum, GLint, GLint, GLsizei, GLsizei, GLint))                            \
    X(void, CopyTexSubImage2D, (GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei))                          \
    X(void, DrawArrays, (GLenum, GLint, GLsizei))                                                                      \
    X(void, DrawElements, (GLenum, GLsizei, GLenum, const void*))                                                      \
    X(void, GenBuffers, (GLsizei, GLuint*))                                                                            \
    X(void, DeleteBuffers, (GLsizei, const GLuint*))                                                                   \
    X(void, BindBuffer, (GLenum, GLuint))                                                                              \
    X(void, BufferData, (GLenum, GLsizeiptr, const void*, GLenum))                                                     \
    X(void, BufferSubData, (GLenum, GLintptr, GLsizeiptr, const void*))

// Framebuffer objects: core in 2.0, GL_OES_framebuffer_object in 1.1 (loaded with the OES suffix).
#define ORVIK_GLES_FRAMEBUFFER_ENTRY_POINTS(X)                                                                         \
    X(void, GenFramebuffers, (GLsizei, GLuint*))                                                                       \
    X(void, DeleteFramebuffers, (GLsizei, const GLuint*))                                                              \
    X(void, BindFramebuffer, (GLenum, GLuint))                                                                         \
    X(void, GenRenderbuffers, (GLsizei, GLuint*))                                                                      \
    X(void, DeleteRenderbuffers, (GLsizei, const GLuint*))                                                             \
    X(void, BindRenderbuffer, (GLenum, GLuint))                                                                        \
    X(void, RenderbufferStorage, (GLenum, GLenum, GLsizei, GLsizei))                                                   \
    X(void, GetRenderbufferParameteriv, (GLenum, GLenum, GLint*))                                                      \
    X(void, GetFramebufferAttachmentParameteriv, (GLenum, GLenum, GLenum, GLint*))                                     \
    X(void, FramebufferRenderbuffer, (GLenum, GLenum, GLenum, GLuint))                                                 \
    X(void, FramebufferTexture2D, (GLenum, GLenum, GLenum, GLuint, GLint))                                             \
    X(GLenum, CheckFramebufferStatus, (GLenum))                                                                        \
    X(void, GenerateMipmap, (GLenum))

// ES 2.0 only: programs, uniforms, attributes, separate blend and stencil.
#define ORVIK_GLES2_ENTRY_POINTS(X)                                                                                    \
    X(GLuint, CreateShader, (GLenum))                                                                                  \
    X(void, ShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*))                                       \
    X(void, CompileShader, (GLuint))                                                                                   \
    X(void, GetShaderiv, (GLuint, GLenum, GLint*))                                                                     \
    X(void, GetShaderInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                                                    \
    X(void, GetShaderSource, (GLuint, GLsizei, GLsizei*, GLchar*))                                                     \
    X(void, DeleteShader, (GLuint))                                                                                    \
    X(GLuint, CreateProgram, ())                                                                                       \
    X(void, DeleteProgram, (GLuint))                                                                                   \
    X(void, AttachShader, (GLuint, GLuint))                                                                            \
    X(void, BindAttribLocation, (GLuint, GLuint, const GLchar*))                                                       \
    X(void, LinkProgram, (GLuint))                                                                                     \
    X(void, GetProgramiv, (GLuint, GLenum, GLint*))                                                                    \
    X(void, GetProgramInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                                                   \
    X(void, UseProgram, (GLuint))                                                                                      \
    X(GLint, GetUniformLocation, (GLuint, const GLchar*))                                                              \
    X(GLint, GetAttribLocation, (GLuint, const GLchar*))                                                               \
    X(void, GetActiveUniform, (GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*))                           \
    X(void, GetActiveAttrib, (GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*))                            \
    X(void, GetUniformfv, (GLuint, GLint, GLfloat*))                                                                   \
    X(void, Uniform1i, (GLint, GLint))                                                                                 \
    X(void, Uniform1fv, (GLint, GLsizei, const GLfloat*))                                                              \
    X(void, Uniform2fv, (GLint, GLsizei, const GLfloat*))                                                              \
    X(void, Uniform3fv, (GLint, GLsizei, const GLfloat*))                                                              \
    X(void, Uniform4fv, (GLint, GLsizei, const GLfloat*))                                                              \
    X(void, UniformMatrix3fv, (GLint, GLsizei, GLboolean, const GLfloat*))                                             \
    X(void, UniformMatrix4fv, (GLint, GLsizei, GLboolean, const GLfloat*))                                             \
    X(void, VertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))                             \
    X(void, EnableVertexAttribArray, (GLuint))                                                                         \
    X(void, DisableVertexAttribArray, (GLuint))                                                                        \
    X(void, BlendFuncSeparate, (GLenum, GLenum, GLenum, GLenum))                                                       \
    X(void, StencilFuncSeparate, (GLenum, GLenum, GLint, GLuint))                                                      \
    X(void, StencilOpSeparate, (GLenum, GLenum, GLenum, GLenum))

// Extensions of both APIs, null when the driver lacks them (GL_OES_mapbuffer,
// GL_OES_vertex_array_object).
#define ORVIK_GLES2_EXTENSION_ENTRY_POINTS(X)                                                                          \
    X(void*, MapBufferOES, (GLenum, GLenum))                                                                           \
    X(GLboolean, UnmapBufferOES, (GLenum))                                                                             \
    X(void, GenVertexArraysOES, (GLsizei, GLuint*))                                                                    \
    X(void, BindVertexArrayOES, (GLuint))                                                                              \
    X(void, DeleteVertexArraysOES, (GLsizei, const GLuint*))

// ES 1.1 only: the fixed-function pipeline.
#define ORVIK_GLES1_ENTRY_POINTS(X)                                                                                    \
    X(void, AlphaFunc, (GLenum, GLfloat))                                                                              \
    X(void, ClientActiveTexture, (GLenum))                                                                             \
    X(void, Color4f, (GLfloat, GLfloat, GLfloat, GLfloat))                                                             \
    X(void, ColorPointer, (GLint, GLenum, GLsizei, const void*))                                                       \
    X(void, DisableClientState, (GLenum))                                                                              \
    X(void, EnableClientState, (GLenum))                                                                               \
    X(void, Fogf, (GLenum, GLfloat))                                                                                   \
    X(void, Fogfv, (GLenum, const GLfloat*))                                                                           \
    X(void, GetTexEnvfv, (GLenum, GLenum, GLfloat*))                                                                   \
    X(void, GetTexEnviv, (GLenum, GLenum, GLint*))                                                                     \
    X(void, Hint, (GLenum, GLenum))                                                                                    \
    X(void, LightModelf, (GLenum, GLfloat))                                                                            \
    X(void, LightModelfv, (GLenum, const GLfloat*))                                                                    \
    X(void, Lightf, (GLenum, GLenum, GLfloat))                                                                         \
    X(void, Lightfv, (GLenum, GLenum, const GLfloat*))                                                                 \
    X(void, LoadIdentity, ())                                                                                          \
    X(void, LoadMatrixf, (const GLfloat*))                                                                             \
    X(void, Materialf, (GLenum, GLenum, GLfloat))                                                                      \
    X(void, Materialfv, (GLenum, GLenum, const GLfloat*))                                                              \
    X(void, MatrixMode, (GLenum))                                                                                      \
    X(void, MultMatrixf, (const GLfloat*))                                                                             \
    X(void, NormalPointer, (GLenum, GLsizei, const void*))                                                             \
    X(void, Rotatef, (GLfloat, GLfloat, GLfloat, GLfloat))                                                             \
    X(void, TexCoordPointer, (GLint, GLenum, GLsizei, const void*))                                                    \
    X(void, TexEnvf, (GLenum, GLenum, GLfloat))                                                                        \
    X(void, TexEnvfv, (GLenum, GLenum, const GLfloat*))                                                                \
    X(void, TexEnvi, (GLenum, GLenum, GLint))                                                                          \
    X(void, VertexPointer, (GLint, GLenum, GLsizei, const void*))

// Applies X to every entry of the five lists, so code that needs the whole set defines one macro
// with three arguments and passes its name here. A parameter list counts as a single argument
// because its commas sit inside parentheses, and a new entry has to keep them, even when it is
// empty as in (). An entry belongs in exactly one list: a name in two of them would be produced
// twice. Being listed does not mean the current context has the function, since the set spans both
// APIs: CreateShader belongs to 2.0 and MatrixMode to 1.1.
#define ORVIK_GLES_ALL_ENTRY_POINTS(X)                                                                                 \
    ORVIK_GLES_COMMON_ENTRY_POINTS(X)                                                                                  \
    ORVIK_GLES_FRAMEBUFFER_ENTRY_POINTS(X)                                                                             \
    ORVIK_GLES2_ENTRY_POINTS(X)                                                                                        \
    ORVIK_GLES2_EXTENSION_ENTRY_POINTS(X)                                                                              \
    ORVIK_GLES1_ENTRY_POINTS(X)

// One function pointer for each listed entry, named without the gl prefix, so glClear is called as
// GetGLES().Clear(mask). The members have no initialisers: the global table starts out null
// because it has static storage, while a local GLESEntryPoints would hold indeterminate pointers
// until it is assigned. As the struct is nothing but pointers, the whole table can be saved and
// put back by plain assignment, and a single entry can be replaced by any function of the same
// type. Calling a null entry is undefined behaviour, so extension entries such as MapBufferOES
// have to be tested before use.
struct GLESEntryPoints
{
// Turns one list entry into one member declaration: X(void, Enable, (GLenum)) becomes
// void(GL_APIENTRY* Enable)(GLenum); with the parentheses of the parameter list serving as those
// of the function type. GL_APIENTRY comes from the Khronos headers and carries the platform's
// calling convention. It has to be part of the pointer type, because where it is not empty a
// pointer without it would call the driver with the wrong convention. A function that stands in
// for an entry needs it for the same reason.
#define ORVIK_GLES_MEMBER(ret, name, params) ret(GL_APIENTRY* name) params;
    // The macro's name is passed without arguments, so it is expanded only once the lists put it
    // in front of each entry. Members follow the order of the lists: common, framebuffer, 2.0,
    // extensions, 1.1. Adding, removing or moving an entry therefore shifts the members behind it,
    // and every source file that includes this header must be rebuilt together. An entry listed
    // twice fails to compile here as a duplicate member. The macro is undefined straight after use
    // so that it does not leak into the files that include this header.
    ORVIK_GLES_ALL_ENTRY_POINTS(ORVIK_GLES_MEMBER)
#undef ORVIK_GLES_MEMBER
};

// The table of the current context; all null before the platform filled it.
extern GLESEntryPoints g_GLESEntryPoints;
// The way callers reach the table. It is inline because draws go through it for each GL call, and
// every source file gets the same object, the one defined in GLESEntryPoints.cpp. The reference is
// not const, so the same accessor serves for calling entries and for filling or replacing them. It
// does not check whether the table has been filled: the platform layer has to do that before the
// first GL call is made through it.
inline GLESEntryPoints& GetGLES()
{
    // The table lives as long as the program, so a caller may keep the reference. The pointer is
    // read afresh at each call made through it, which means that an entry replaced later takes
    // effect from the next call on, even for code that fetched the reference earlier. A copied
    // function pointer would go on calling the old function.
    return g_GLESEntryPoints;
}
