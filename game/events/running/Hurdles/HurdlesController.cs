// The hurdles controller: the race controller with the hurdle stride on the jump swipe, the knocks
// the hurdles report (each costs rating, never time) and the hurdles help panel shown early in the
// race and cleared later. A run starts with every hurdle back in its pose and the running stride,
// so that a stride still running at the previous finish cannot freeze the next athlete.
// Main thread only; knocks come from the physics callbacks on the main thread.
using System.Globalization;
using OrvikEngine;

namespace HurdlesEvent
{
    public class HurdlesController : RaceController<PlayerStateEnum>, IHurdlesController
    {
        // A jump from here on would land beyond the last hurdle.
        public const float LastJump = 0.9f;
        // Where the help panel is asked for and where it is cleared.
        public const float HintOneAt = 0.085f;
        public const float HintTwoAt = 0.28f;
        public const int HurdlesHelpPanel = 4;
        public const int NoHelpPanel = 0;
        public const float StrideRate = 2.0f;
        // One line per knock, for the logs of whole runs.
        public const string KnockLogPrefix = "Hurdle knocked at ";

        int m_Stride;
        float m_StrideProgress;
        float m_CyclePhase;
        bool m_HintOneShown;
        bool m_HintTwoShown;

        public HurdlesController() : base(RaceRules.Hurdles)
        {
        }

        public IHelpPanels ResultsOverlay { get; set; }
        public float StrideProgress { get { return m_StrideProgress; } }
        public float CyclePhase { get { return m_CyclePhase; } }

        protected override void FindDisciplineParts()
        {
            if (EventCamera == null)
                EventCamera = HurdlesLocator.FindCamera();
            if (Input == null)
                Input = HurdlesLocator.FindInput();
            if (Audio == null)
                Audio = HurdlesLocator.FindAudio();
            if (Trajectory == null)
                Trajectory = HurdlesLocator.FindTrajectory();
            if (StateMachine == null && TwoDevices)
                StateMachine = HurdlesLocator.FindStateMachine();
        }

        protected override void FindLateParts()
        {
            base.FindLateParts();
            if (ResultsOverlay == null)
                ResultsOverlay = HurdlesLocator.FindResultsGui();
        }

        protected override RunningPerformanceModel DisciplineModel()
        {
            return HurdlesPerformanceModel.Instance;
        }

        protected override IRaceAthletes<PlayerStateEnum> DisciplineAthletes()
        {
            return new LoaderRaceAthletes<HurdlesAthleteAnimation, PlayerStateEnum>();
        }

        protected override void OnPresentation()
        {
            ResetHurdles();
        }

        public override void PrepareRun()
        {
            ResetHurdles();
            base.PrepareRun();
        }

        protected override void ResetRunFields()
        {
            m_HintOneShown = false;
            m_HintTwoShown = false;
            m_Stride = 0;
            m_StrideProgress = 0.0f;
            m_CyclePhase = 0.0f;
        }

        // Every hurdle of the scene back in its start pose.
        public void ResetHurdles()
        {
            foreach (Object found in FindObjectsOfType(typeof(HurdleObstacle)))
            {
                HurdleObstacle hurdle = found as HurdleObstacle;
                if (hurdle != null)
                    hurdle.ResetPose();
            }
        }

        public void Jump()
        {
            if (State != RaceState || !(progress < LastJump))
                return;
            SetStride(1);
            IHurdlesAudio audio = Audio as IHurdlesAudio;
            if (audio != null)
                audio.PlayStartVoice();
        }

        public int GetStride() { return m_Stride; }

        public void SetStride(int stride)
        {
            if (stride == m_Stride)
                return;
            m_Stride = stride;
            if (AnimationLive)
                animation.SwitchRunPhase(stride);
        }

        // In any state: a knock lowers the rating at once.
        public void HitHurdle(float speed)
        {
            GameLog.Print(KnockLogPrefix + speed.ToString("0.000", CultureInfo.InvariantCulture));
            if (Model != null)
                Model.Penalize(speed);
            IHurdlesAudio audio = Audio as IHurdlesAudio;
            if (audio != null)
                audio.PlayExtraClip();
        }

        protected override void SendSnapshot()
        {
            IHurdlesRelay relay = StateMachine as IHurdlesRelay;
            if (relay == null)
            {
                base.SendSnapshot();
                return;
            }
            relay.SendAthleteState(State, progress, Rating(), countdown, clock, (StrideEnum)m_Stride, m_StrideProgress,
                                   m_CyclePhase);
        }

        // The athlete starts the run-out at its path's start, in the run-out cycle's first pose.
        protected override void OnRaceOver()
        {
            transform.position = Trajectory.PositionAt(0.0f, PlayerStateEnum.RunOut) + laneOffset;
            ShowPhase(RunOutState, 0.0f);
        }

        protected override void RaceStep(float dt)
        {
            if (!m_HintOneShown && progress > HintOneAt)
            {
                m_HintOneShown = true;
                ShowHelp(HurdlesHelpPanel);
            }
            else if (!m_HintTwoShown && progress > HintTwoAt)
            {
                m_HintTwoShown = true;
                ShowHelp(NoHelpPanel);
            }
            if (m_Stride == 0)
            {
                ShowPhase(RaceState, m_CyclePhase * Rules.RunCycles);
            }
            else if (m_Stride == 1)
            {
                ShowPhase(RaceState, m_StrideProgress);
                m_StrideProgress += (float)((float)(dt * StrideRate) * SpeedFactor());
                if (m_StrideProgress >= 1.0f)
                {
                    m_StrideProgress = 0.0f;
                    m_CyclePhase = 0.0f;
                    SetStride(0);
                }
            }
            pathPoint = Trajectory.PositionAt(progress, PlayerStateEnum.Race);
            transform.position = pathPoint + laneOffset;
            float step = Rules.Race.Step(dt, SpeedFactor());
            progress += step;
            m_CyclePhase += step;
        }

        void ShowHelp(int panel)
        {
            if (ResultsOverlay != null)
                ResultsOverlay.SetHelpPanel(panel);
        }
    }
}
