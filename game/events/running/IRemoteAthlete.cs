// The other device's athlete as the state machine feeds it: the state the peer last reported and
// its change. Main thread only.
public interface IRemoteAthlete<TState> where TState : struct
{
    TState RemoteState { get; }
    // Stores a new state and raises the set-up's change event; the same state raises nothing.
    void SetRemoteState(TState state);
}
