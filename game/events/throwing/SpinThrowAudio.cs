// A spin throw's sounds: the grunts and whooshes of the turn, the release, the landing, and the
// voices and the crowd after a valid throw or a foul. Each voice comes in two sets, chosen by the
// athlete. A foul's voice plays twice: on the state change and from the next frame's cue. Each
// discipline passes its controller's states on by number. Main thread only.
using OrvikEngine;

public abstract class SpinThrowAudio : ThrowAudio
{
    public static readonly float[] SpinPoints = { 0.33f, 0.51f, 0.711f, 0.75f, 0.829f, 0.901f };
    public static readonly ThrowCue[] SpinCues =
    {
        ThrowCue.Grunt, ThrowCue.Grunt, ThrowCue.Whoosh1, ThrowCue.Whoosh2, ThrowCue.Whoosh1, ThrowCue.Whoosh2,
    };

    public AudioClip Whoosh1;
    public AudioClip Whoosh2;
    public AudioClip ReleaseEffect1;
    public AudioClip ReleaseEffect2;
    public AudioClip Landing;
    public AudioClip GruntA;
    public AudioClip GruntB;
    public AudioClip ShoutA;
    public AudioClip ShoutB;
    public AudioClip CelebrationA;
    public AudioClip CelebrationB;
    public AudioClip FoulVoiceA;
    public AudioClip FoulVoiceB;
    public AudioClip CrowdCheer;
    public AudioClip CrowdGroan;

    readonly SpinSoundCues m_Cues = new SpinSoundCues(SpinPoints, SpinCues);

    public SpinSoundCues Cues { get { return m_Cues; } }

    protected override void AddManagedSources()
    {
        Sources.Add(Effects);
        Sources.Add(Crowd);
    }

    protected override void ResetAttempt()
    {
        m_Cues.Reset();
    }

    // Before the landing's sound; the shot put logs a line there.
    protected virtual void BeforeLanding()
    {
    }

    public static ThrowSoundState SoundState(int state)
    {
        switch (state)
        {
        case ThrowStates.Spin: return ThrowSoundState.Spin;
        case ThrowStates.Release: return ThrowSoundState.Release;
        case ThrowStates.Foul: return ThrowSoundState.Foul;
        case ThrowStates.Landed: return ThrowSoundState.Landed;
        }
        return ThrowSoundState.Other;
    }

    // Once a frame, from the controller.
    protected void UpdateSoundsFor(float progress, int state)
    {
        bool first = First();
        switch (m_Cues.Next(SoundState(state), progress))
        {
        case ThrowCue.Grunt: PlayOn(Effects, first ? GruntA : GruntB); break;
        case ThrowCue.Whoosh1: PlayOn(Effects, Whoosh1); break;
        case ThrowCue.Whoosh2: PlayOn(Effects, Whoosh2); break;
        case ThrowCue.Release:
            PlayOn(Effects, ReleaseEffect1);
            PlayOn(SecondEffects, ReleaseEffect2);
            PlayOn(Voice, first ? ShoutA : ShoutB);
            break;
        case ThrowCue.Foul: PlayOn(Voice, first ? FoulVoiceA : FoulVoiceB); break;
        case ThrowCue.Landing:
            BeforeLanding();
            PlayOn(Effects, Landing);
            break;
        }
    }

    protected void OnAthleteState(int state)
    {
        bool first = First();
        if (state == ThrowStates.ValidThrow)
        {
            PlayOn(Effects, first ? CelebrationA : CelebrationB);
            FadeCrowd(CrowdCheer);
        }
        else if (state == ThrowStates.Foul)
        {
            PlayOn(Effects, first ? FoulVoiceA : FoulVoiceB);
            FadeCrowd(CrowdGroan);
        }
    }
}
