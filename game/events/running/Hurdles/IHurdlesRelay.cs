// What the hurdles controller sends the peer: its snapshots also carry the stride, the stride's
// progress and the run cycle's phase. Main thread only.
namespace HurdlesEvent
{
    public interface IHurdlesRelay : IRaceRelay<PlayerStateEnum>
    {
        void SendAthleteState(int state, float progress, float rating, float countdown, float clock, StrideEnum stride,
                              float strideProgress, float runPhase);
    }
}
