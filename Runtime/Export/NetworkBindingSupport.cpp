// The managers behind the network classes' bindings.
#include "Runtime/Export/NetworkBindingSupport.h"

#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"

NetworkManager* GetScriptNetworkManager()
{
    return GetNetworkManagerPtr();
}

MasterServerInterface* GetScriptMasterServer()
{
    return GetMasterServerInterfacePtr();
}
