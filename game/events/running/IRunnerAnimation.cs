// What a race controller drives on its athlete's animation: the phase of the state's cycle, the
// idle pose before the run, the hurdles' switch between run and hurdle stride, and whether the
// set sequence is over. Main thread only.
public interface IRunnerAnimation<TState> where TState : struct
{
    void SetPhase(TState state, float phase);
    void PlayIdle();
    void SwitchRunPhase(int toStride);
    bool SetSequenceDone { get; }
}
