// GLESEntryPoints: the one table through which the platform layer calls OpenGL ES. It is filled
// by eglGetProcAddress for the context's API (framebuffer-object calls take their OES names on
// ES 1.1), so nothing links a GL library and a test can wrap the table. Only ES 2.0 and ES 1.1
// entry points are listed on purpose: Mesa answers a 2.0 request with a 3.2 context, and nothing
// else would stop ES3-only calls from creeping in.
//
// Threads: main thread (the thread whose context is current).
#pragma once

#include <GLES2/gl2.h>

struct GLESEntryPoints
{
    // Both APIs.
    GLenum(GL_APIENTRY* GetError)();
    const GLubyte*(GL_APIENTRY* GetString)(GLenum);
    void(GL_APIENTRY* GetIntegerv)(GLenum, GLint*);
    void(GL_APIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei);
    void(GL_APIENTRY* ClearColor)(GLfloat, GLfloat, GLfloat, GLfloat);
    void(GL_APIENTRY* Clear)(GLbitfield);
    void(GL_APIENTRY* Flush)();
    void(GL_APIENTRY* Finish)();
    void(GL_APIENTRY* Enable)(GLenum);
    void(GL_APIENTRY* Disable)(GLenum);
    void(GL_APIENTRY* Scissor)(GLint, GLint, GLsizei, GLsizei);
    void(GL_APIENTRY* PixelStorei)(GLenum, GLint);
    void(GL_APIENTRY* ReadPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    void(GL_APIENTRY* GenTextures)(GLsizei, GLuint*);
    void(GL_APIENTRY* DeleteTextures)(GLsizei, const GLuint*);
    void(GL_APIENTRY* BindTexture)(GLenum, GLuint);
    void(GL_APIENTRY* TexParameteri)(GLenum, GLenum, GLint);
    void(GL_APIENTRY* TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    void(GL_APIENTRY* CopyTexSubImage2D)(GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei);
    void(GL_APIENTRY* DrawArrays)(GLenum, GLint, GLsizei);
    void(GL_APIENTRY* BindBuffer)(GLenum, GLuint);
    void(GL_APIENTRY* ActiveTexture)(GLenum);

    // Framebuffer objects (core in 2.0, GL_OES_framebuffer_object in 1.1).
    void(GL_APIENTRY* GenFramebuffers)(GLsizei, GLuint*);
    void(GL_APIENTRY* DeleteFramebuffers)(GLsizei, const GLuint*);
    void(GL_APIENTRY* BindFramebuffer)(GLenum, GLuint);
    void(GL_APIENTRY* GenRenderbuffers)(GLsizei, GLuint*);
    void(GL_APIENTRY* DeleteRenderbuffers)(GLsizei, const GLuint*);
    void(GL_APIENTRY* BindRenderbuffer)(GLenum, GLuint);
    void(GL_APIENTRY* RenderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei);
    void(GL_APIENTRY* FramebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint);
    GLenum(GL_APIENTRY* CheckFramebufferStatus)(GLenum);

    // ES 2.0 only: the window presentation's shader.
    GLuint(GL_APIENTRY* CreateShader)(GLenum);
    void(GL_APIENTRY* ShaderSource)(GLuint, GLsizei, const GLchar* const*, const GLint*);
    void(GL_APIENTRY* CompileShader)(GLuint);
    void(GL_APIENTRY* GetShaderiv)(GLuint, GLenum, GLint*);
    void(GL_APIENTRY* DeleteShader)(GLuint);
    GLuint(GL_APIENTRY* CreateProgram)();
    void(GL_APIENTRY* AttachShader)(GLuint, GLuint);
    void(GL_APIENTRY* BindAttribLocation)(GLuint, GLuint, const GLchar*);
    void(GL_APIENTRY* LinkProgram)(GLuint);
    void(GL_APIENTRY* GetProgramiv)(GLuint, GLenum, GLint*);
    void(GL_APIENTRY* UseProgram)(GLuint);
    GLint(GL_APIENTRY* GetUniformLocation)(GLuint, const GLchar*);
    void(GL_APIENTRY* Uniform1i)(GLint, GLint);
    void(GL_APIENTRY* VertexAttribPointer)(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*);
    void(GL_APIENTRY* EnableVertexAttribArray)(GLuint);

    // ES 1.1 only: the window presentation's fixed-function quad.
    void(GL_APIENTRY* MatrixMode)(GLenum);
    void(GL_APIENTRY* LoadIdentity)();
    void(GL_APIENTRY* EnableClientState)(GLenum);
    void(GL_APIENTRY* VertexPointer)(GLint, GLenum, GLsizei, const void*);
    void(GL_APIENTRY* TexCoordPointer)(GLint, GLenum, GLsizei, const void*);
    void(GL_APIENTRY* TexEnvi)(GLenum, GLenum, GLint);
    void(GL_APIENTRY* Color4f)(GLfloat, GLfloat, GLfloat, GLfloat);
};

// The table of the current context. Empty (all null) before LoadGLESEntryPoints succeeds.
GLESEntryPoints& GetGLES();

// Fills the table for a context of API 1 (ES 1.1) or 2 (ES 2.0). False, with the table cleared,
// when an entry point the API needs is missing.
bool LoadGLESEntryPoints(int api);
