// GLESExtensions: the OpenGL extension query both devices probe with. The driver's extension
// string is read once per context and kept; names match whole words only, since drivers list
// names that begin with other names (GL_EXT_texture_compression_s3tc_srgb).
//
// Threads: main thread (the thread whose context is current).
#pragma once

// True when name is listed as a whole word. False for an empty name or one containing a space.
bool HasGLExtension(const char* name);
// The same match over a given list (space-separated names).
bool IsExtensionInList(const char* list, const char* name);
// The cached extension string ("" when GL gave none).
const char* GetGLExtensionString();
// Forgets the cached string (a new context, or a test that swaps drivers).
void ResetGLExtensionCache();
