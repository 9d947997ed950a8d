// ShaderPropertyID: the property ID of a name as programs record it. Built-in names get their
// kind flag and index; other names -1 until the shader system's name table answers them.
//
// Threads: main thread only.
#pragma once

int GetShaderPropertyID(const char* name);
