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

    public class JavelinAudio : AudioManagerBase, IJavelinAudio
    {
        public const float CrowdFadeSeconds = 2.0f;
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

        AudioSource m_Effects;
        AudioSource m_Whoosh;
        AudioSource m_Voice;
        AudioSource m_Crowd;
        IGameFlow m_Flow;
        IJavelinController m_Controller;
        int m_Steps;
        bool m_Thrown;
        bool m_Landed;

        public int Steps { get { return m_Steps; } }

        public override void Start()
        {
            m_Flow = SceneLocator.FindGameFlow();
            m_Controller = JavelinLocator.Controller();
            m_Effects = AddSource();
            m_Whoosh = AddSource();
            m_Voice = AddSource();
            m_Crowd = AddSource();
            CreateSources();
            if (m_Flow != null)
                m_Flow.GameStateChanged += OnGameStateChanged;
            if (m_Controller != null)
                m_Controller.StateChanged += OnStateChanged;
            Sources.Add(m_Effects);
            Sources.Add(m_Whoosh);
            Sources.Add(m_Voice);
            Sources.Add(m_Crowd);
            base.Start();
        }

        public override void OnDestroy()
        {
            if (m_Flow != null)
                m_Flow.GameStateChanged -= OnGameStateChanged;
            if (m_Controller != null)
                m_Controller.StateChanged -= OnStateChanged;
            base.OnDestroy();
        }

        AudioSource AddSource()
        {
            AudioSource source = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
            source.playOnAwake = false;
            return source;
        }

        public override void OnGameStateChanged(GameState state)
        {
            if (state == GameState.InAction)
            {
                m_Steps = 0;
                m_Thrown = false;
                m_Landed = false;
            }
            base.OnGameStateChanged(state);
        }

        public void OnAthleteState(float progress, PlayerStateEnum state)
        {
            switch (Cue(progress, state))
            {
            case JavelinSound.StepA: PlayOn(m_Effects, StepA); break;
            case JavelinSound.StepB: PlayOn(m_Effects, StepB); break;
            case JavelinSound.Throw:
                PlayOn(m_Whoosh, Whoosh);
                PlayOn(m_Voice, First() ? ShoutA : ShoutB);
                break;
            case JavelinSound.Shout: PlayOn(m_Voice, First() ? ShoutA : ShoutB); break;
            case JavelinSound.Landing:
                if (m_Whoosh != null)
                    m_Whoosh.Stop();
                PlayOn(m_Effects, Landing);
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
                PlayOn(m_Whoosh, First() ? CelebrationA : CelebrationB);
                StartCoroutine(FadeEffect(m_Crowd, CrowdCheer, CrowdFadeSeconds));
            }
            else if (state == PlayerStateEnum.NoMark)
            {
                StartCoroutine(FadeEffect(m_Crowd, CrowdGroan, CrowdFadeSeconds));
                PlayOn(m_Effects, First() ? FailureA : FailureB);
            }
        }

        static bool First()
        {
            return GameSession.Instance.CurrentAthleteFlag();
        }

        void PlayOn(AudioSource source, AudioClip clip)
        {
            if (source == null || clip == null)
                return;
            source.PlayOneShot(clip, EffectsVolume());
        }
    }
}
