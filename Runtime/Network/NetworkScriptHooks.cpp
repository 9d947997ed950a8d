// NetworkScriptHooks: the one registered set. Main thread.
#include "Runtime/Network/NetworkScriptHooks.h"

namespace
{
NetworkScriptHooks s_Hooks;
}

void SetNetworkScriptHooks(const NetworkScriptHooks& hooks)
{
    s_Hooks = hooks;
}

const NetworkScriptHooks& GetNetworkScriptHooks()
{
    return s_Hooks;
}
