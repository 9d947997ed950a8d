// The pole vault bar: 2 cm steps between 5.30 m and 7.00 m, 5.50 m at the presentation, on a
// stand that moves with the height. Main thread only.
using OrvikEngine;

namespace PolevaultEvent
{
    public class PolevaultBar : JumpBar<BarBody>
    {
        public const float StepMetres = 0.02f;
        public const float LowestMetres = 5.3f;
        public const float HighestMetres = 7.0f;
        public const float PresentationMetres = 5.5f;
        public const string StandName = "BarStand";
        // The bar, the trigger that catches it when it falls (which the athlete never meets), and
        // the volume under the bar that only the athlete may meet.
        public const string BarName = "Crossbar";
        public const string FallTriggerName = "FallTrigger";
        public const string ContactTriggerName = "BarContactTrigger";

        public IPolevaultPeer stateMachine;
        public IPolevaultController controller;

        public PolevaultBar() : base(StepMetres, LowestMetres, HighestMetres, PresentationMetres)
        {
        }

        protected override string MountName { get { return StandName; } }
        protected override string ColliderA { get { return BarName; } }
        protected override string ColliderB { get { return FallTriggerName; } }
        protected override string ColliderC { get { return ContactTriggerName; } }
        protected override int RestingState { get { return BarBody.Resting; } }

        public virtual void Start()
        {
            controller = PolevaultLocator.FindController();
            stateMachine = PolevaultLocator.FindPeer();
            StartBar();
        }

        protected override int CrossbarState()
        {
            return body != null ? body.ContactState : BarBody.Unplaced;
        }

        protected override Transform AthleteTransform()
        {
            return controller != null ? controller.AthleteTransform : null;
        }

        protected override void SendBarHeight(float metres)
        {
            if (stateMachine != null)
                stateMachine.SendBarHeight(metres);
        }
    }
}
