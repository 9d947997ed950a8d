// The current-pass state and the screen-read flag of the rendering bindings. Main thread.
#include "Runtime/Export/GraphicsScriptingState.h"

#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"

namespace
{
// Keeps the last applied pass and the screen-read permission in file-level globals, where they
// stay until a later call changes them. SetCurrentPass is the only writer of the three pass
// variables, and ClearCurrentPass goes through it, so shader, channels and flag change together.
PPtr<Shader> s_PassShader;
ChannelAssigns s_PassChannels;
bool s_HasPassChannels = false;
bool s_ScreenReadAllowed = true;
} // namespace

void SetCurrentPass(PPtr<Shader> shader, const ChannelAssigns* channels)
{
    s_PassShader = shader;
    s_HasPassChannels = channels != nullptr;
    // Null resets to a default-constructed value, so the getter cannot return the channels of an
    // earlier pass.
    s_PassChannels = channels != nullptr ? *channels : ChannelAssigns();
}

Shader* GetCurrentPassShader()
{
    return s_PassShader;
}

const ChannelAssigns& GetCurrentPassChannels()
{
    return s_PassChannels;
}

bool HasCurrentPassChannels()
{
    return s_HasPassChannels;
}

void ClearCurrentPass()
{
    SetCurrentPass(PPtr<Shader>(), nullptr);
}

bool IsScreenReadAllowed()
{
    return s_ScreenReadAllowed;
}

void SetScreenReadAllowed(bool allowed)
{
    s_ScreenReadAllowed = allowed;
}

void LogGraphicsBindingError(const std::string& message)
{
    LogAtSite(kLogSiteGraphicsBinding, message, kLogModeError);
}
