// One section of the spin: the progress it spans, how far the finger must turn and which way,
// which of the performance model's accumulators it feeds (1 to 3) and the phase that follows.
public struct SpinSection
{
    public readonly float From;
    public readonly float To;
    public readonly float Arc;
    // Counter-clockwise on the screen: the finger angle falls.
    public readonly bool CounterClockwise;
    public readonly int Accumulator;
    public readonly SpinInputPhase Next;

    public SpinSection(float from, float to, float arc, bool counterClockwise, int accumulator, SpinInputPhase next)
    {
        From = from;
        To = to;
        Arc = arc;
        CounterClockwise = counterClockwise;
        Accumulator = accumulator;
        Next = next;
    }

    // The section of a turning phase in a turn's sections (by phase Turn1 to ReleaseWindow); false
    // for WaitingForZone and Completed.
    public static bool TryGetSection(SpinSection[] sections, SpinInputPhase phase, out SpinSection section)
    {
        int index = (int)phase - (int)SpinInputPhase.Turn1;
        if (index < 0 || index >= sections.Length)
        {
            section = default(SpinSection);
            return false;
        }
        section = sections[index];
        return true;
    }
}
