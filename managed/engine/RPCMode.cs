// Who runs an RPC: the low two bits name the receivers (server, everyone else, everyone with this
// peer first); bit 2 keeps the call in the server's buffer for players who join later.
namespace OrvikEngine
{
    public enum RPCMode
    {
        Server = 0,
        Others = 1,
        All = 2,
        OthersBuffered = 5,
        AllBuffered = 6,
    }
}
