// The pole vault's event camera: the jump cameras' flythrough follow, the fixed mount while the
// bar is set and the orbit about the measure point after the vault. Through the attempt it
// watches the measure point: from the side and behind while the athlete waits, closing in fast
// along the run-up, slowly after a void run, and drifting to the end mount from the swing on while
// it keeps looking at the athlete. The view moves twice per attempt: at the attempt's start and
// once the athlete reaches the plant window. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace PolevaultEvent
{
    public class PolevaultCamera : JumpCamera<PlayerStateEnum>
    {
        public const string FixedMountName = "VaultCameraMount";
        public const string EndMountName = "VaultEndMount";
        public static readonly Vector3 RunUpOffset = new Vector3(-7.0f, 2.0f, 0.0f);
        public static readonly Vector3 RunUpLookOffset = new Vector3(0.0f, 1.5f, -1.5f);
        public static readonly Vector3 PlantOffset = new Vector3(-2.0f, 3.0f, 3.0f);
        const float kSlowRate = 1.0f;
        const float kFastRate = 10.0f;
        const float kEndTurnRate = 2.0f;

        public IPolevaultController controller;
        public Transform fixedMount;
        public Transform endMount;
        public Vector3 offset;
        public Vector3 lookOffset;
        public Vector3 desiredPosition;

        public PolevaultCamera() : base(0.01f)
        {
        }

        protected override IDisciplineController<PlayerStateEnum> FindController()
        {
            controller = PolevaultLocator.FindController();
            return controller;
        }

        protected override void FindViews()
        {
            fixedMount = FindTransform(FixedMountName);
            endMount = FindTransform(EndMountName);
        }

        protected override Transform FixedView { get { return fixedMount; } }

        protected override Transform OrbitCentre { get { return MeasurePoint(); } }

        Transform MeasurePoint()
        {
            return controller != null ? controller.MeasurePointTransform : null;
        }

        protected override void AttemptView()
        {
            if (target == null || controller == null)
                return;
            float dt = Time.deltaTime;
            Vector3 at = target.position;
            Vector3 look = at + lookOffset;
            switch (controller.State)
            {
            case PlayerStateEnum.Idle:
            case PlayerStateEnum.Ready:
                desiredPosition = at + offset;
                transform.position = Vector3.Lerp(transform.position, desiredPosition, kSlowRate * dt);
                transform.LookAt(look);
                break;
            case PlayerStateEnum.SetOff:
            case PlayerStateEnum.RunUp:
            case PlayerStateEnum.PoleShift:
            case PlayerStateEnum.PlantWindow:
                Track(new Vector3(at.x, 0.0f, at.z) + offset, look, kFastRate * dt, kFastRate * dt);
                break;
            case PlayerStateEnum.EarlyPlant:
            case PlayerStateEnum.RunThrough:
                Track(new Vector3(at.x, 0.0f, at.z) + offset, look, kSlowRate * dt, kSlowRate * dt);
                break;
            case PlayerStateEnum.Swing:
            case PlayerStateEnum.BarFlight:
            case PlayerStateEnum.Cleared:
            case PlayerStateEnum.Failed:
                // Without an end mount the camera stays where it is and only turns.
                Track(endMount != null ? endMount.position : transform.position, look, kSlowRate * dt,
                      kEndTurnRate * dt);
                break;
            }
        }

        // Moves toward the desired place and turns toward the look point, each by its factor.
        void Track(Vector3 desired, Vector3 look, float moveFactor, float turnFactor)
        {
            desiredPosition = desired;
            transform.position = Vector3.Lerp(transform.position, desired, moveFactor);
            Vector3 direction = look - transform.position;
            if (direction.SqrLength <= 0.0f)
                return;
            transform.rotation = Quaternion.Lerp(transform.rotation, Quaternion.LookRotation(direction),
                                                 Mathf.Clamp01(turnFactor));
        }

        protected internal override void OnGameStateChanged(GameState state)
        {
            base.OnGameStateChanged(state);
            if (state != GameState.InAction)
                return;
            target = MeasurePoint();
            offset = RunUpOffset;
            lookOffset = RunUpLookOffset;
        }

        protected internal override void OnPlayerStateChanged(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.Idle:
            case PlayerStateEnum.Ready:
            case PlayerStateEnum.SetOff:
                target = MeasurePoint();
                break;
            case PlayerStateEnum.PlantWindow:
            case PlayerStateEnum.EarlyPlant:
            case PlayerStateEnum.RunThrough:
            case PlayerStateEnum.Swing:
                target = MeasurePoint();
                offset = PlantOffset;
                lookOffset = Vector3.Zero;
                break;
            }
        }
    }
}
