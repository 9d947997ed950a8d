// The high jump bar: 2 cm steps between 1.30 m and 2.50 m, 1.40 m at the presentation, and the
// markers on the pegs, shown for each attempt and hidden when the crossbar falls. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace HighjumpEvent
{
    public class HighjumpBar : JumpBar<HighjumpCrossbar>
    {
        public const float StepMetres = 0.02f;
        public const float LowestMetres = 1.3f;
        public const float HighestMetres = 2.5f;
        public const float PresentationMetres = 1.4f;
        public const string BarMountName = "BarMount";
        public const string MarkerName = "BarMarker";
        // The crossbar, the trigger that catches it when it falls, and the fault volume under it.
        public const string CrossbarName = "Crossbar";
        public const string FallTriggerName = "FallTrigger";
        public const string FaultName = "BarFault";

        public IHighjumpPeer stateMachine;
        public IHighjumpController controller;

        public HighjumpBar() : base(StepMetres, LowestMetres, HighestMetres, PresentationMetres)
        {
        }

        protected override string MountName { get { return BarMountName; } }
        protected override string ColliderA { get { return CrossbarName; } }
        protected override string ColliderB { get { return FallTriggerName; } }
        protected override string ColliderC { get { return FaultName; } }
        protected override int RestingState { get { return HighjumpCrossbar.Resting; } }

        public virtual void Start()
        {
            controller = HighjumpLocator.FindController();
            stateMachine = HighjumpLocator.FindPeer();
            StartBar();
        }

        protected override int CrossbarState()
        {
            return body != null ? body.BarState : 0;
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

        protected override void OnAttemptStart()
        {
            SetMarkersActive(true);
        }

        // The markers go when the crossbar falls and come back for the next attempt.
        public void HideNamedChildren()
        {
            SetMarkersActive(false);
        }

        protected virtual void SetMarkersActive(bool active)
        {
            foreach (Component component in GetComponentsInChildren(typeof(Transform), true))
            {
                if (component.name == MarkerName)
                    component.gameObject.active = active;
            }
        }
    }
}
