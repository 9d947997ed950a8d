// BuiltinTextures: the textures the engine makes itself at start-up: constant colours bound to
// the device's built-in texture properties, the greyscale ramp, the light attenuation ramp, the
// halo falloff spot and the grey defaults for texture properties without a texture, one per
// dimension. Made once, hidden, never saved, alive for the whole run.
//
// Threads: main thread.
#pragma once

#include <cstdint>

class Texture;
class Texture2D;

// Makes them all on the first call; later calls do nothing.
void InitializeBuiltinTextures();
// Destroys them and forgets every binding, so the next InitializeBuiltinTextures makes them anew
// (for a new device).
void CleanupBuiltinTextures();
// Null (or 0) before initialisation.
Texture2D* GetWhiteTexture();
Texture2D* GetHaloTexture();
Texture2D* GetAttenuationTexture();
uint32_t GetBlackTextureID();
// Indexed by texture dimension 0..5: 0 for none and for a kind the device cannot sample.
uint32_t GetDefaultTextureID(int dimension);

// Binds a texture to the built-in texture property of that name: until texture environments
// exist, it keeps the texture ID and writes the property's "..._TexelSize" vector (1 / width,
// 1 / height, GL width, GL height) into the device's built-in vectors. False for a name that is
// not a built-in texture property.
bool SetBuiltinTexture(const char* name, Texture& texture);
// The texture ID last bound to the built-in property, 0 when none.
uint32_t GetBuiltinTextureID(const char* name);

// The light attenuation curve over x = distance² / range²: 1 / (1 + 25 x), faded to 0 between
// x 0.64 and 1, 0 beyond.
float GetLightAttenuation(float x);
