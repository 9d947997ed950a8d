// The graphics state that script calls leave for later script calls: the pass that
// Material.SetPass applied last (its shader and the vertex channels it binds), which the
// immediate draws (Renderer.Render, the mesh draws of Graphics) draw with and refuse without, and
// whether scripts may read the screen back (cleared once a downloaded texture without
// cross-domain permission was used). Also the log line form of the rendering bindings.
// Threads: main thread; plain globals.
#pragma once

#include "Runtime/BaseClasses/PPtr.h"

#include <string>

class ChannelAssigns;
class Shader;

// Records a successful SetPass: the material's shader and the channels of the applied pass
// (copied: the pass may be parsed again); null channels for a pass that binds none.
void SetCurrentPass(PPtr<Shader> shader, const ChannelAssigns* channels);
// The shader of the last applied pass; null before any, or when that shader is gone.
Shader* GetCurrentPassShader();
// The channels of the last applied pass; empty when it bound none.
const ChannelAssigns& GetCurrentPassChannels();
bool HasCurrentPassChannels();
// Forgets the pass (engine shut-down and tests).
void ClearCurrentPass();

// True until a screen read must be refused.
bool IsScreenReadAllowed();
void SetScreenReadAllowed(bool allowed);

// One error line of the rendering bindings (error mode, their own source name).
void LogGraphicsBindingError(const std::string& message);
