// The javelin's sounds: the run-up's steps at fixed points of its progress (at most one a frame),
// the whoosh and the shout once an attempt when the javelin leaves the hand (no whoosh for an
// overrun), the landing once, and the voices and the crowd at the reactions. Each voice comes in
// two sets, chosen by the athlete. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace JavelinEvent
{
    // What the athlete's state sounds like this frame: a step, the release's whoosh with the shout
    // (the shout alone for an overrun) or the landing.
    public enum JavelinSound
    {
        None,
        StepA,
        StepB,
        Throw,
        Shout,
        Landing,
    }

    public class JavelinAudio : ThrowAudio, IJavelinAudio
    {
        public static readonly float[] StepPoints = { 0.33f, 0.46f, 0.6f, 0.75f, 0.85f };

        public AudioClip StepA;
        public AudioClip StepB;
        public AudioClip Landing;
        public AudioClip Whoosh;
        public AudioClip CrowdCheer;
        public AudioClip CrowdGroan;
        public AudioClip ShoutA;
        public AudioClip ShoutB;
        public AudioClip CelebrationA;
        public AudioClip CelebrationB;
        public AudioClip FailureA;
        public AudioClip FailureB;

        readonly JavelinHearing m_Hearing;
        int m_Steps;
        bool m_Thrown;
        bool m_Landed;

        public JavelinAudio()
        {
            m_Hearing = new JavelinHearing(OnStateChanged);
        }

        public int Steps { get { return m_Steps; } }

        // The whoosh and the celebration share the second effects source.
        AudioSource WhooshSource { get { return SecondEffects; } }

        protected override void HearController(bool hear)
        {
            m_Hearing.Hear(hear);
        }

        protected override void AddManagedSources()
        {
            Sources.Add(Effects);
            Sources.Add(WhooshSource);
            Sources.Add(Voice);
            Sources.Add(Crowd);
        }

        protected override void ResetAttempt()
        {
            m_Steps = 0;
            m_Thrown = false;
            m_Landed = false;
        }

        public void OnAthleteState(float progress, PlayerStateEnum state)
        {
            switch (Cue(progress, state))
            {
            case JavelinSound.StepA: PlayOn(Effects, StepA); break;
            case JavelinSound.StepB: PlayOn(Effects, StepB); break;
            case JavelinSound.Throw:
                PlayOn(WhooshSource, Whoosh);
                PlayOn(Voice, First() ? ShoutA : ShoutB);
                break;
            case JavelinSound.Shout: PlayOn(Voice, First() ? ShoutA : ShoutB); break;
            case JavelinSound.Landing:
                if (WhooshSource != null)
                    WhooshSource.Stop();
                PlayOn(Effects, Landing);
                break;
            }
        }

        // This frame's sound, or None; each once-an-attempt sound is marked played.
        public JavelinSound Cue(float progress, PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.RunUp:
                if (m_Steps < StepPoints.Length && progress > StepPoints[m_Steps])
                    return m_Steps++ % 2 == 0 ? JavelinSound.StepA : JavelinSound.StepB;
                break;
            case PlayerStateEnum.Throwing:
            case PlayerStateEnum.Overrun:
            case PlayerStateEnum.EarlyRelease:
                if (m_Thrown)
                    break;
                m_Thrown = true;
                return state == PlayerStateEnum.Overrun ? JavelinSound.Shout : JavelinSound.Throw;
            case PlayerStateEnum.Landed:
                if (m_Landed)
                    break;
                m_Landed = true;
                return JavelinSound.Landing;
            }
            return JavelinSound.None;
        }

        void OnStateChanged(PlayerStateEnum state)
        {
            if (state == PlayerStateEnum.Celebrate)
            {
                PlayOn(WhooshSource, First() ? CelebrationA : CelebrationB);
                FadeCrowd(CrowdCheer);
            }
            else if (state == PlayerStateEnum.NoMark)
            {
                FadeCrowd(CrowdGroan);
                PlayOn(Effects, First() ? FailureA : FailureB);
            }
        }
    }
}
