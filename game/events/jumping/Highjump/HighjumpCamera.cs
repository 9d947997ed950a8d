// The high jump's event camera: it follows the flythrough of the presentation and of the set
// position, stands at the viewpoint while the bar is set, chases the athlete through the attempt
// looking at the take-off marker (holding still once the attempt is decided), and circles the
// athlete after it. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace HighjumpEvent
{
    public class HighjumpCamera : GameBehaviour
    {
        public const string ViewpointName = "BarViewpoint";
        const float kChaseHeight = 3.0f;
        const float kChaseRate = 3.0f;
        const float kOrbitDegrees = 0.1f;

        public IHighjumpController controller;
        public IGameFlow flow;
        public IFlythroughManager flythroughs;
        public Transform viewpoint;
        public Transform takeoffMarker;
        public Transform target;
        public Vector3 chaseOffset = new Vector3(1.0f, 0.0f, 0.0f);
        public float distance = 1.0f;
        public float height;
        public float heightDamping = 2.0f;
        public float rotationDamping = 3.0f;
        public Vector3 cameraPosition;
        public Vector3 lookOffset = new Vector3(0.0f, 1.5f, 0.0f);

        public void Start()
        {
            controller = HighjumpLocator.FindController();
            flow = SceneLocator.FindGameFlow();
            flythroughs = SceneLocator.FindFlythroughManager();
            if (flow != null)
                flow.GameStateChanged += OnGameStateChanged;
            if (flythroughs != null)
                flythroughs.ActiveCameraChanged += OnFlythroughChanged;
            viewpoint = FindTransform(ViewpointName);
            takeoffMarker = FindTransform(HighjumpTrajectory.TakeoffMarkerName);
        }

        public void OnDestroy()
        {
            if (flow != null)
                flow.GameStateChanged -= OnGameStateChanged;
            if (flythroughs != null)
                flythroughs.ActiveCameraChanged -= OnFlythroughChanged;
        }

        static Transform FindTransform(string objectName)
        {
            GameObject found = GameObject.Find(objectName);
            return found != null ? found.transform : null;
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
            case GameState.AttemptStart:
                if (viewpoint != null)
                {
                    transform.position = viewpoint.position;
                    transform.rotation = viewpoint.rotation;
                }
                break;
            case GameState.InAction:
                Chase();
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

        void Chase()
        {
            if (target == null)
                return;
            PlayerStateEnum state = controller != null ? controller.State : PlayerStateEnum.None;
            if (state != PlayerStateEnum.Cleared && state != PlayerStateEnum.Knocked)
            {
                cameraPosition = new Vector3(target.position.x, kChaseHeight, target.position.z) + chaseOffset;
                transform.position = Vector3.Lerp(transform.position, cameraPosition, kChaseRate * Time.deltaTime);
            }
            if (takeoffMarker != null)
                transform.LookAt(takeoffMarker.position + lookOffset);
        }

        internal void OnGameStateChanged(GameState state)
        {
            switch (state)
            {
            case GameState.Initial:
            case GameState.Welcome:
            case GameState.WelcomeAlternate:
            case GameState.Presentation:
            case GameState.GetReady:
                distance = 1.0f;
                height = 0.0f;
                break;
            case GameState.InAction:
                target = controller != null ? controller.AthleteTransform : null;
                if (target != null)
                {
                    transform.position = target.position + new Vector3(-2.0f, 0.0f, 6.0f);
                    transform.rotation = target.rotation;
                }
                height = 2.0f;
                break;
            }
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
