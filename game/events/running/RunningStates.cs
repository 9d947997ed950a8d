// The athlete states the shared running code acts on. Every discipline's own state enum keeps
// them at the same values: the race at 4, the run-out at 5.
using System.Collections.Generic;

public static class RunningStates<TState> where TState : struct
{
    public static readonly TState Race = (TState)(object)4;
    public static readonly TState RunOut = (TState)(object)5;

    public static bool Same(TState a, TState b)
    {
        return EqualityComparer<TState>.Default.Equals(a, b);
    }
}
