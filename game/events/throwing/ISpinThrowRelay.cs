// What a spin throw's controller sends to the peer in two-device play, over the discipline's
// states.
public interface ISpinThrowRelay<TState> where TState : struct
{
    void SendSignal(bool dropped, float angle, float power);
    void SendAthleteState(int state, float progress, float a, float b);
    void SendPlayerState(TState state);
}
