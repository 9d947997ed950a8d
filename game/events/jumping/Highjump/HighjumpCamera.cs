// The high jump's event camera: the jump cameras' flythrough follow, the viewpoint while the bar
// is set and the orbit after the attempt; through the attempt it chases the athlete looking at
// the take-off marker, holding still once the attempt is decided. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace HighjumpEvent
{
    public class HighjumpCamera : JumpCamera<PlayerStateEnum>
    {
        public const string ViewpointName = "BarViewpoint";
        const float kChaseHeight = 3.0f;
        const float kChaseRate = 3.0f;

        public IHighjumpController controller;
        public Transform viewpoint;
        public Transform takeoffMarker;
        public Vector3 chaseOffset = new Vector3(1.0f, 0.0f, 0.0f);
        public Vector3 cameraPosition;
        public Vector3 lookOffset = new Vector3(0.0f, 1.5f, 0.0f);

        public HighjumpCamera() : base(1.0f)
        {
        }

        protected override IDisciplineController<PlayerStateEnum> FindController()
        {
            controller = HighjumpLocator.FindController();
            return controller;
        }

        protected override float ReadyDistance { get { return 1.0f; } }

        protected override void FindViews()
        {
            viewpoint = FindTransform(ViewpointName);
            takeoffMarker = FindTransform(HighjumpTrajectory.TakeoffMarkerName);
        }

        protected override Transform FixedView { get { return viewpoint; } }

        protected override Transform OrbitCentre
        {
            get { return controller != null ? controller.AthleteTransform : null; }
        }

        protected override void AttemptView()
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

        protected internal override void OnGameStateChanged(GameState state)
        {
            base.OnGameStateChanged(state);
            if (state != GameState.InAction)
                return;
            target = controller != null ? controller.AthleteTransform : null;
            if (target != null)
            {
                transform.position = target.position + new Vector3(-2.0f, 0.0f, 6.0f);
                transform.rotation = target.rotation;
            }
        }
    }
}
