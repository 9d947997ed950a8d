// A spin throw's sounds as its controller drives them, once a frame, over the discipline's states.
public interface ISpinThrowAudio<TState> where TState : struct
{
    void UpdateSounds(float progress, TState state);
}
