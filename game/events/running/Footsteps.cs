// The footsteps of a running athlete by its progress through a state: in the push-off, the race
// and the run-on one step each time the progress passes the next multiple of the state's
// interval (at most one a call, so a jump over several multiples catches up frame by frame), in
// the halt five steps at fixed points. Counters start afresh with each run. Plain data: the
// random choice of the clip is injectable.
using System;

public class Footsteps
{
    public const int StepA = 0;
    public const int StepB = 1;
    public const int None = -1;

    static readonly float[] s_Intervals = { 0.45f, 0.041f, 0.4f };
    static readonly float[] s_HaltPoints = { 0.15f, 0.32f, 0.49f, 0.66f, 0.83f };
    static readonly int[] s_HaltClips = { StepA, StepB, StepA, StepB, StepA };

    // Counters of states 3 to 6.
    readonly int[] m_Counts = new int[4];
    readonly Func<float> m_Random;

    public Footsteps(Func<float> random)
    {
        m_Random = random;
    }

    public void Reset()
    {
        Array.Clear(m_Counts, 0, m_Counts.Length);
    }

    // The clips to play for this frame's progress, in order (none, one, or in the halt several).
    public void Advance(float progress, int state, Action<int> play)
    {
        if (state >= 3 && state <= 5)
        {
            int clip = RandomStep(s_Intervals[state - 3], m_Counts[state - 3], progress);
            if (clip != None)
            {
                ++m_Counts[state - 3];
                play(clip);
            }
            return;
        }
        if (state != 6)
            return;
        while (m_Counts[3] < s_HaltPoints.Length && progress > s_HaltPoints[m_Counts[3]])
            play(s_HaltClips[m_Counts[3]++]);
    }

    int RandomStep(float interval, int count, float progress)
    {
        if (!(progress > interval * (count + 1)))
            return None;
        return m_Random() > 0.5f ? StepB : StepA;
    }
}
