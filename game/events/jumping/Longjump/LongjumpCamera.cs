// The long jump's event camera: the jump cameras' flythrough follow and orbit; through the attempt
// it watches the athlete's measure point from the side (placed at ground level while it sets off
// and runs, riding along in the flight, holding still at the landing and swinging in front of it
// afterwards). Main thread only.
using Common.InGame;
using OrvikEngine;

namespace LongjumpEvent
{
    public class LongjumpCamera : JumpCamera<PlayerStateEnum>
    {
        public const string ViewpointName = "Viewpoint";
        const float kApproachRate = 1.0f;
        public static readonly Vector3 SidePlace = new Vector3(6.0f, 1.5f, 0.0f);
        public static readonly Vector3 SideLook = new Vector3(0.0f, 1.5f, 1.5f);

        public ILongjumpController controller;
        public Transform viewpoint;
        public Vector3 placeOffset;
        public Vector3 lookOffset;

        public LongjumpCamera() : base(0.01f)
        {
        }

        protected override IDisciplineController<PlayerStateEnum> FindController()
        {
            controller = LongjumpLocator.FindController();
            return controller;
        }

        protected override void FindViews()
        {
            viewpoint = FindTransform(ViewpointName);
        }

        protected override Transform OrbitCentre
        {
            get { return controller != null ? controller.AthleteTransform : null; }
        }

        protected override void AttemptView()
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

        protected internal override void OnGameStateChanged(GameState state)
        {
            base.OnGameStateChanged(state);
            if (state != GameState.InAction)
                return;
            target = controller != null ? controller.MeasurePointTransform : null;
            SideView();
        }

        protected internal override void OnPlayerStateChanged(PlayerStateEnum state)
        {
            if (state == PlayerStateEnum.RunUp)
                target = controller != null ? controller.MeasurePointTransform : null;
            else if (state == PlayerStateEnum.Landed)
                SideView();
        }
    }
}
