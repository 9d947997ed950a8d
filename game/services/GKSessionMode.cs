// GKSessionMode: the peer session's role, as GameKitBinding.currentSessionMode reports it.
public enum GKSessionMode
{
    Server = 0,
    Client = 1,
    Peer = 2,
}
