// The long jump's event camera: it follows the flythroughs of the presentation and of the set
// position, watches the athlete's measure point through the attempt from the side (placed at
// ground level while it sets off and runs, riding along in the flight, holding still at the
// landing and swinging in front of it afterwards), and circles the athlete after it.
// Main thread only.
using Common.InGame;
using OrvikEngine;

namespace LongjumpEvent
{
    public class LongjumpCamera : GameBehaviour
    {
        public const string ViewpointName = "Viewpoint";
        const float kOrbitDegrees = 0.1f;
        const float kApproachRate = 1.0f;
        public static readonly Vector3 SidePlace = new Vector3(6.0f, 1.5f, 0.0f);
        public static readonly Vector3 SideLook = new Vector3(0.0f, 1.5f, 1.5f);

        public ILongjumpController controller;
        public IGameFlow flow;
        public IFlythroughManager flythroughs;
        public Transform viewpoint;
        public Transform target;
        public Vector3 placeOffset;
        public Vector3 lookOffset;
        public float distance = 0.01f;
        public float height;
        public float heightDamping = 2.0f;
        public float rotationDamping = 3.0f;

        public void Start()
        {
            controller = LongjumpLocator.FindController();
            flow = SceneLocator.FindGameFlow();
            flythroughs = SceneLocator.FindFlythroughManager();
            if (flow != null)
                flow.GameStateChanged += OnGameStateChanged;
            if (controller != null)
                controller.PlayerStateChanged += OnPlayerStateChanged;
            if (flythroughs != null)
                flythroughs.ActiveCameraChanged += OnFlythroughChanged;
            GameObject found = GameObject.Find(ViewpointName);
            viewpoint = found != null ? found.transform : null;
        }

        public void OnDestroy()
        {
            if (flow != null)
                flow.GameStateChanged -= OnGameStateChanged;
            if (controller != null)
                controller.PlayerStateChanged -= OnPlayerStateChanged;
            if (flythroughs != null)
                flythroughs.ActiveCameraChanged -= OnFlythroughChanged;
        }

        public override void OnUpdate()
        {
            if (flow == null)
                return;
            switch (flow.CurrentState)
            {
            case GameState.Presentation:
            case GameState.GetReady:
                Follow();
                break;
            case GameState.InAction:
                AttemptView();
                break;
            case GameState.AttemptOver:
                Transform athlete = controller != null ? controller.AthleteTransform : null;
                if (athlete != null)
                    transform.RotateAround(athlete.position, Vector3.Up, kOrbitDegrees);
                break;
            }
        }

        void Follow()
        {
            if (target == null)
                return;
            float dt = Time.deltaTime;
            float wantedAngle = target.eulerAngles.y;
            float wantedHeight = target.position.y + height;
            float angle = Mathf.LerpAngle(transform.eulerAngles.y, wantedAngle, rotationDamping * dt);
            float y = Mathf.Lerp(transform.position.y, wantedHeight, heightDamping * dt);
            Vector3 place = target.position - Quaternion.Euler(0.0f, angle, 0.0f) * Vector3.Forward * distance;
            transform.position = new Vector3(place.x, y, place.z);
            transform.LookAt(target);
        }

        void AttemptView()
        {
            if (target == null || controller == null)
                return;
            Vector3 at = target.position;
            switch (controller.State)
            {
            case PlayerStateEnum.Idle:
            case PlayerStateEnum.Ready:
                transform.position = Vector3.Lerp(transform.position, at + placeOffset, kApproachRate * Time.deltaTime);
                transform.LookAt(at + lookOffset);
                break;
            case PlayerStateEnum.SetOff:
            case PlayerStateEnum.RunUp:
            case PlayerStateEnum.EarlyTakeOff:
            case PlayerStateEnum.RunThrough:
                transform.position = new Vector3(at.x, 0.0f, at.z) + placeOffset;
                transform.LookAt(at + lookOffset);
                break;
            case PlayerStateEnum.Flight:
                transform.position = at + placeOffset;
                transform.LookAt(at + lookOffset);
                break;
            case PlayerStateEnum.Landed:
                break;
            default:
                transform.LookAt(at + lookOffset);
                break;
            }
        }

        void SideView()
        {
            placeOffset = SidePlace;
            lookOffset = SideLook;
        }

        internal void OnGameStateChanged(GameState state)
        {
            switch (state)
            {
            case GameState.Initial:
            case GameState.Welcome:
            case GameState.WelcomeAlternate:
            case GameState.Presentation:
                distance = 1.0f;
                height = 0.0f;
                break;
            case GameState.GetReady:
                distance = 0.1f;
                height = 0.0f;
                break;
            case GameState.InAction:
                target = controller != null ? controller.MeasurePointTransform : null;
                SideView();
                height = 2.0f;
                break;
            }
        }

        internal void OnPlayerStateChanged(PlayerStateEnum state)
        {
            if (state == PlayerStateEnum.RunUp)
                target = controller != null ? controller.MeasurePointTransform : null;
            else if (state == PlayerStateEnum.Landed)
                SideView();
        }

        void OnFlythroughChanged(Transform flythrough)
        {
            if (flythrough == null)
                return;
            target = flythrough;
            transform.position = flythrough.position;
            transform.rotation = flythrough.rotation;
        }
    }
}
