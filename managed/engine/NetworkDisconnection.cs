// Why a connection ended, as OnDisconnectedFromServer and OnDisconnectedFromMasterServer report it.
namespace OrvikEngine
{
    public enum NetworkDisconnection
    {
        LostConnection = 20,
        Disconnected = 19,
    }
}
