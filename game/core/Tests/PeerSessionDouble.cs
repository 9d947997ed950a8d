// A peer session that counts how often it was ended.
namespace GameCoreTests
{
    public class PeerSessionDouble : IPeerSession
    {
        public int Invalidated;

        public void InvalidateSession()
        {
            ++Invalidated;
        }
    }
}
