// When a spin throw's sounds play: the turn's sounds at fixed points of the spin's progress, at
// most one a frame, so a progress that jumps over several points plays them on the frames that
// follow; the release, foul and landing sounds once an attempt. The counter runs on through the
// release window, whose progress starts again at 0, so no turn sound repeats. A discipline gives
// the points and their sounds. Main thread only.
public enum ThrowCue
{
    None,
    Grunt,
    Whoosh1,
    Whoosh2,
    Release,
    Foul,
    Landing,
}

// What the cues need to know of the athlete's state.
public enum ThrowSoundState
{
    Other,
    Spin,
    Release,
    Foul,
    Landed,
}

public class SpinSoundCues
{
    readonly float[] m_Points;
    readonly ThrowCue[] m_Cues;
    int m_Played;
    bool m_Release;
    bool m_Foul;
    bool m_Landing;

    // Each point is exclusive: the progress must exceed it.
    public SpinSoundCues(float[] points, ThrowCue[] cues)
    {
        m_Points = points;
        m_Cues = cues;
    }

    public int Played { get { return m_Played; } }

    // At the start of each attempt's action.
    public void Reset()
    {
        m_Played = 0;
        m_Release = false;
        m_Foul = false;
        m_Landing = false;
    }

    // The sound for this frame, or None.
    public ThrowCue Next(ThrowSoundState state, float progress)
    {
        switch (state)
        {
        case ThrowSoundState.Spin:
            if (m_Played < m_Points.Length && progress > m_Points[m_Played])
                return m_Cues[m_Played++];
            return ThrowCue.None;
        case ThrowSoundState.Release:
            return Once(ref m_Release, ThrowCue.Release);
        case ThrowSoundState.Foul:
            return Once(ref m_Foul, ThrowCue.Foul);
        case ThrowSoundState.Landed:
            return Once(ref m_Landing, ThrowCue.Landing);
        }
        return ThrowCue.None;
    }

    static ThrowCue Once(ref bool played, ThrowCue cue)
    {
        if (played)
            return ThrowCue.None;
        played = true;
        return cue;
    }
}
