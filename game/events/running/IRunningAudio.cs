// A running discipline's sounds as its controller drives them: the athlete's progress through a
// state, every frame of the run. Main thread only.
public interface IRunningAudio<TState> where TState : struct
{
    void OnAthleteProgress(float progress, TState state);
}
