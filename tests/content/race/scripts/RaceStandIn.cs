// Test content, the level's start: a 100 m controller that spawns the athlete as the game's controller does (the
// animation, the camera-target relay, player one's name under this object) and walks the athlete
// states on a fixed schedule: a 3 s countdown, the start swipe, then 0.8 s push-off, 6 s race,
// 1 s run-on and 1 s halt along the race and run-out paths, then the reaction. Every stroke the
// input reports is printed with its length and duration and feeds the performance model, which
// the HUD's meter shows; the finish time and the points are printed too.
using System;
using System.Globalization;
using Common.InGame;
using HundredMetresEvent;
using OrvikEngine;

namespace ContentTestScripts
{
    public class RaceStandIn : GameBehaviour, IHundredMetresController
    {
        static readonly float[] s_Seconds = { 0f, 3f, 0f, 0.8f, 6f, 1f, 1f };

        IGameFlow m_Flow;
        IHundredMetresInput m_Input;
        IHundredMetresAudio m_Audio;
        AthleteLoader m_Loader;
        HundredMetresAthleteAnimation m_Animation;
        NameMessageRelay m_CameraTarget;
        Vector3 m_StartPosition;
        PlayerStateEnum m_State;
        float m_Progress, m_Countdown, m_Clock, m_FinishTime, m_OtherResult;
        bool m_LocalFinished, m_PeerFinished, m_PointsPrinted;
        IHundredMetresTrajectory m_Trajectory;

        public event Action<PlayerStateEnum> PlayerStateChanged;

        // Its own handler first, as the game's controllers have it. The saved best time and points of
        // earlier runs are printed before anything of this run is saved.
        void Awake()
        {
            PlayerStateChanged += OnOwnStateChanged;
            string best = string.Format(SaveGame.BestResultFormat, EventEnum.HundredMetres);
            string points = string.Format(SaveGame.HighScorePointsFormat, EventEnum.HundredMetres, 0);
            GameLog.Print(string.Format(CultureInfo.InvariantCulture, "Race start: {0} = {1:0.000}, {2} = {3}", best,
                                        PlayerPrefs.GetFloat(best), points, PlayerPrefs.GetInt(points)));
        }

        void Start()
        {
            m_Flow = SceneLocator.FindGameFlow();
            m_Input = HundredMetresLocator.FindInput();
            m_Audio = HundredMetresLocator.FindAudio();
            m_Loader = FindObjectOfType(typeof(AthleteLoader)) as AthleteLoader;
            m_Trajectory = HundredMetresLocator.FindTrajectory();
            m_Flow.GameStateChanged += OnGameStateChanged;
            m_Input.StartSwiped += OnStartSwiped;
            m_Input.StrokeMeasured += OnStrokeMeasured;
            m_StartPosition = m_Trajectory.PositionAt(0f, PlayerStateEnum.Race);
        }

        void OnGameStateChanged(GameState state)
        {
            if (state == GameState.Presentation)
            {
                AthleteSpawner.Destroy(CurrentPlayerEnum.PlayerOne.ToString());
            }
            else if (state == GameState.AttemptStart)
            {
                AthleteSpawner.Destroy(CurrentPlayerEnum.PlayerOne.ToString());
                AthleteSpawner.Spawn(m_Loader, GameSession.Instance.PlayerOneProfile, CurrentPlayerEnum.PlayerOne.ToString(),
                                     transform, Quaternion.Identity, false, out m_Animation, ref m_CameraTarget);
                transform.position = m_StartPosition;
                m_Clock = -3f;
                m_FinishTime = 0f;
                HundredMetresPerformanceModel.Instance.Reset();
                if (m_Animation != null)
                    m_Animation.PlayIdle();
            }
            else if (state == GameState.InAction)
            {
                SetPlayerState(PlayerStateEnum.Countdown);
            }
        }

        void OnOwnStateChanged(PlayerStateEnum state)
        {
            m_Progress = 0f;
            if (state == PlayerStateEnum.Countdown)
                m_Countdown = 3f;
            else if (state == PlayerStateEnum.RunOut)
                m_FinishTime = m_Clock;
        }

        void OnStartSwiped()
        {
            if (m_Flow.CurrentState == GameState.InAction && m_State == PlayerStateEnum.Ready)
                SetPlayerState(PlayerStateEnum.Start);
        }

        void OnStrokeMeasured(float distance, float duration)
        {
            GameLog.Print(string.Format(CultureInfo.InvariantCulture, "Stand-in stroke: {0:0.0} px in {1:0.00} s", distance,
                                        duration));
            if (m_State == PlayerStateEnum.Start || m_State == PlayerStateEnum.Race)
                HundredMetresPerformanceModel.Instance.RecordStroke(distance, duration);
        }

        public override void OnUpdate()
        {
            if (m_Flow != null && m_Flow.CurrentState == GameState.EventOver && !m_PointsPrinted)
            {
                m_PointsPrinted = true;
                IEventResults results = SceneLocator.FindEventResults();
                GameLog.Print("Stand-in points: " + (results != null ? results.EventPointsOne : -1));
            }
            if (m_Flow == null || m_Flow.CurrentState != GameState.InAction)
                return;
            float dt = Time.deltaTime;
            m_Audio.OnAthleteProgress(m_Progress, m_State);
            int state = (int)m_State;
            if (state == 0 || state > 6)
            {
                m_Clock += state == 0 ? 0f : dt;
                return;
            }
            m_Clock += dt;
            if (m_State == PlayerStateEnum.Countdown)
            {
                m_Countdown = Mathf.Max(0f, m_Countdown - dt);
                if (m_Countdown <= 0f)
                    SetPlayerState(PlayerStateEnum.Ready);
                return;
            }
            if (m_State == PlayerStateEnum.Ready)
                return;
            if (m_Progress >= 1f)
            {
                if (m_State == PlayerStateEnum.RunOut)
                    GameLog.Print(string.Format(CultureInfo.InvariantCulture, "Stand-in finish: {0:0.000} s", m_FinishTime));
                SetPlayerState((PlayerStateEnum)(state + 1));
                return;
            }
            if (state == 3 || state == 4)
                HundredMetresPerformanceModel.Instance.Tick();
            if (m_Animation != null)
                m_Animation.SetPhase(m_State, state == 4 ? m_Progress * 12f : m_Progress);
            if (state == 4 || state == 5)
                transform.position = m_Trajectory.PositionAt(m_Progress, m_State);
            m_Progress += dt / s_Seconds[state];
        }

        public PlayerStateEnum GetPlayerState() { return m_State; }

        public void SetPlayerState(PlayerStateEnum state)
        {
            if (state == m_State)
                return;
            m_State = state;
            Action<PlayerStateEnum> handler = PlayerStateChanged;
            if (handler != null)
                handler(state);
        }

        public Transform GetAthleteTransform() { return transform; }
        public Transform GetCameraTarget() { return m_CameraTarget != null ? m_CameraTarget.transform : null; }
        public float GetProgress() { return m_Progress; }
        public float GetCountdown() { return m_Countdown; }
        public void SetCountdown(float seconds) { m_Countdown = seconds; }
        public float GetClock() { return m_Clock; }
        public void SetClock(float seconds) { m_Clock = seconds; }

        public string GetTimeText()
        {
            int state = (int)m_State;
            float value = state >= 2 && state <= 4 ? m_Clock : m_FinishTime;
            return string.Format(CultureInfo.InvariantCulture, "{0:0.00}", value);
        }

        public bool IsSetSequenceDone() { return m_Animation != null && m_Animation.SetSequenceDone; }
        public float GetResult() { return m_FinishTime; }
        public bool IsLocalFinished() { return m_LocalFinished; }
        public void SetLocalFinished(bool finished) { m_LocalFinished = finished; }
        public bool IsPeerFinished() { return m_PeerFinished; }
        public void SetPeerFinished(bool finished) { m_PeerFinished = finished; }
        public float GetOtherResult() { return m_OtherResult; }
        public void SetOtherResult(float seconds) { m_OtherResult = seconds; }
    }
}
