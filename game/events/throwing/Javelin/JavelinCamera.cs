// The javelin camera: a damped follow of the presentation flythroughs, a fixed view of the start,
// a run-up view beside the athlete, a chase of the flying javelin, a landing view one wait after
// the landing and a slow orbit while the attempt is over. Main thread only.
using System.Collections;
using Common.InGame;
using OrvikEngine;

namespace JavelinEvent
{
    public class JavelinCamera : FollowCamera
    {
        public static readonly Vector3 StartView = new Vector3(7.25f, 1.47f, -12.6f);
        public const float StartYaw = 362.2f;

        public Vector3 FollowOffset = Vector3.Zero;
        public Vector3 LookOffset = Vector3.Zero;
        public float Distance = 0.01f;
        public float Height = 0.0f;
        public float HeightDamping = 2.0f;
        public float RotationDamping = 3.0f;

        IJavelinController m_Controller;
        IGameFlow m_Flow;
        IFlythroughManager m_Flythroughs;
        Transform m_LandingView;
        Transform m_Target;
        // Ends a landing view's wait when a newer one starts.
        int m_LandingRun;

        // Set by the landing sequence; read and cleared by the controller.
        public bool LandingViewDone { get; set; }

        public void Start()
        {
            m_Controller = JavelinLocator.Controller();
            m_Flow = SceneLocator.FindGameFlow();
            m_Flythroughs = SceneLocator.FindFlythroughManager();
            GameObject view = GameObject.Find(JavelinNames.LandingView);
            if (view != null)
                m_LandingView = view.transform;
            else
                GameLog.Print("Javelin camera: no " + JavelinNames.LandingView + " in the scene");
            if (m_Flow != null)
                m_Flow.GameStateChanged += OnGameStateChanged;
            if (m_Controller != null)
                m_Controller.StateChanged += OnStateChanged;
            if (m_Flythroughs != null)
                m_Flythroughs.ActiveCameraChanged += OnFlythroughChanged;
        }

        public void OnDestroy()
        {
            if (m_Flow != null)
                m_Flow.GameStateChanged -= OnGameStateChanged;
            if (m_Controller != null)
                m_Controller.StateChanged -= OnStateChanged;
            if (m_Flythroughs != null)
                m_Flythroughs.ActiveCameraChanged -= OnFlythroughChanged;
        }

        public void OnGameStateChanged(GameState state)
        {
            switch (state)
            {
            case GameState.Initial:
            case GameState.Welcome:
            case GameState.WelcomeAlternate:
            case GameState.Presentation:
                Distance = 1.0f;
                Height = 0.0f;
                break;
            case GameState.GetReady:
                Distance = 0.1f;
                Height = 0.0f;
                break;
            case GameState.InAction:
                transform.position = StartView;
                transform.rotation = Quaternion.Euler(0.0f, StartYaw, 0.0f);
                m_Target = m_Controller == null ? null : m_Controller.MarkerTransform;
                FollowOffset = new Vector3(3.0f, 1.5f, -3.0f);
                LookOffset = new Vector3(0.0f, 1.5f, 1.5f);
                Height = 2.0f;
                break;
            }
        }

        public void OnFlythroughChanged(Transform flythrough)
        {
            if (JumpOnto(flythrough))
                m_Target = flythrough;
        }

        public void OnStateChanged(PlayerStateEnum state)
        {
            if (state == PlayerStateEnum.Flight)
                FollowOffset = new Vector3(1.0f, 0.5f, -2.0f);
            else if (state == PlayerStateEnum.Landed)
                GameClock.Current.StartRoutine(this, LandingView(++m_LandingRun));
        }

        IEnumerator LandingView(int run)
        {
            LandingViewDone = false;
            yield return GameClock.Current.WaitSeconds(JavelinConstants.LandingViewWait);
            if (run != m_LandingRun)
                yield break;
            LandingViewDone = true;
            if (m_LandingView == null)
                yield break;
            transform.position = m_LandingView.position;
            Transform marker = m_Controller == null ? null : m_Controller.MarkerTransform;
            if (marker != null)
                transform.LookAt(marker.position + new Vector3(0.0f, 1.5f, 0.0f));
        }

        public override void OnUpdate()
        {
            if (m_Flow == null)
                return;
            float dt = Time.deltaTime;
            switch (m_Flow.CurrentState)
            {
            case GameState.Presentation:
            case GameState.GetReady:
                if (m_Target != null)
                    FollowBehind(m_Target, Distance, Height, HeightDamping, RotationDamping, dt);
                break;
            case GameState.InAction:
                if (m_Target != null)
                    ActionView(dt);
                break;
            case GameState.AttemptOver:
                Transform marker = m_Controller == null ? null : m_Controller.MarkerTransform;
                if (marker != null)
                    transform.RotateAround(marker.position, Vector3.Up, -0.1f);
                break;
            }
        }

        void ActionView(float dt)
        {
            if (m_Controller == null)
                return;
            switch (m_Controller.State)
            {
            case PlayerStateEnum.Idle:
            case PlayerStateEnum.Ready:
                transform.position = Vector3.Lerp(transform.position, m_Target.position + FollowOffset, dt);
                transform.LookAt(m_Target.position + LookOffset);
                break;
            case PlayerStateEnum.RunUp:
            {
                Vector3 ground = new Vector3(m_Target.position.x, 0.0f, m_Target.position.z);
                transform.position = ground + FollowOffset;
                transform.LookAt(ground + LookOffset);
                break;
            }
            case PlayerStateEnum.Throwing:
            case PlayerStateEnum.Flight:
            {
                IJavelinImplement javelin = m_Controller.ThrownJavelin;
                if (!m_Controller.Thrown || javelin == null || javelin.Transform == null)
                    break;
                transform.position = Vector3.Lerp(transform.position, javelin.Position + FollowOffset, 5.0f * dt);
                transform.LookAt(javelin.Transform);
                break;
            }
            }
        }
    }
}
