// What a race controller sends the peer in two-device play: a snapshot of its athlete every race
// frame and each state change. Main thread only.
public interface IRaceRelay<TState> where TState : struct
{
    void SendAthleteState(int state, float progress, float rating, float countdown, float clock);
    void SendPlayerState(TState state);
}
