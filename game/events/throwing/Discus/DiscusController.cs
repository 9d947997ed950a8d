// The discus's rules over the spin throws' attempt: the spin step that turns the circling finger
// into the turn's progress (a release window that runs out ends in NoRelease), the sector a
// release must fall in, and the discus's numbers. The states, the release, the drop and the
// measurement are the spin throws' shared bases. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace DiscusEvent
{
    public class DiscusController : SpinThrowStateController<PlayerStateEnum, ThrowOutcome, DiscusAthleteAnimation>,
                                    IDiscusController
    {
        // Where the athlete stands below the controller.
        public static readonly Vector3 DiscusAthleteOffset = new Vector3(1.82589f, 0.0f, -1.852793f);
        // Where the discus sits in the hand bone.
        public static readonly Vector3 DiscusHandOffset = new Vector3(-0.0661f, 0.0275f, 0.0179f);

        readonly SpinStep m_Step = new SpinStep();

        public DiscusController()
            : base(ThrowOutcome.Valid, ThrowOutcome.OutOfSector, ThrowOutcome.EarlyLift, ThrowOutcome.NotLifted)
        {
        }

        public IThrowImplement HeldDiscus
        {
            get { return HeldImplement; }
            set { HeldImplement = value; }
        }

        public IThrowImplement ThrownDiscus { get { return ThrownImplement; } }
        public Vector3 HeldDiscusPosition { get { return HeldImplement == null ? Vector3.Zero : HeldImplement.Position; } }

        protected override PlayerStateEnum StateFor(int number) { return (PlayerStateEnum)number; }
        protected override int NumberOf(PlayerStateEnum state) { return (int)state; }
        protected override EventEnum Event { get { return EventEnum.Discus; } }
        protected override SpinPerformanceModel PerformanceModel { get { return DiscusPerformanceModel.Instance; } }
        protected override ISpinInput FindInput() { return DiscusLocator.FindInput(); }
        protected override ISpinThrowAudio<PlayerStateEnum> FindAudio() { return DiscusLocator.FindAudio(); }
        protected override ISpinThrowRelay<PlayerStateEnum> FindRelay() { return DiscusLocator.FindStateMachine(); }
        protected override float LaunchLift { get { return 0.3f; } }
        protected override Vector3 AthleteOffset { get { return DiscusAthleteOffset; } }
        protected override Vector3 HandOffset { get { return DiscusHandOffset; } }
        protected override string ImplementPrefab { get { return ContentNames.DiscusPrefab; } }
        protected override string LogPrefix { get { return "Discus: "; } }
        protected override bool ShowsEndingsToTheLastFrame { get { return false; } }

        // Attempts do not reset the outcome: each sets it again before it is read.
        protected override void ResetTurn()
        {
            m_Step.Reset();
        }

        protected override void Turn(float dt)
        {
            Progress = SpinStepFor(Input.Phase, dt);
        }

        // The progress of the spin in the input's phase; moves the phase on at a section's end.
        float SpinStepFor(SpinInputPhase phase, float dt)
        {
            if (phase == SpinInputPhase.WaitingForZone)
                return SpinStep.Waiting(Progress, dt, DiscusSpin.FirstSectionStart);
            SpinSection section;
            if (!DiscusSpin.TryGetSection(phase, out section))
                return Progress;
            bool advanced;
            float progress = m_Step.Advance(section, Input.FingerAngle, dt, Model.AccumulatorFor(section.Accumulator),
                                            out advanced);
            if (advanced)
            {
                Input.SetPhase(section.Next);
                if (section.Next == SpinInputPhase.Completed)
                    SetState(PlayerStateEnum.NoRelease);
            }
            return progress;
        }

        protected override ThrowOutcome OutcomeForAngle(float angle)
        {
            return DiscusSpin.OutcomeForAngle(angle);
        }

        protected override IThrowImplement MakeImplement()
        {
            return MakeDiscus();
        }

        protected virtual IThrowImplement MakeDiscus()
        {
            return base.MakeImplement();
        }
    }
}
