// The shot put's rules over the spin throws' attempt: the turn that the circling finger drives
// (ShotputSpin), the sector a put must fall in, and the shot's numbers. The outcome starts at None
// every attempt; a lift in the last turn only marks it, and the turn runs on to its end, where
// the outcome decides between the put, the drop and no release. The states, the release, the drop
// and the measurement are the spin throws' shared bases. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace ShotputEvent
{
    public class ShotputController : SpinThrowStateController<PlayerStateEnum, ThrowOutcome, ShotputAthleteAnimation>,
                                     IShotputController, IShotputAttempt
    {
        // Where the shot sits in the hand bone; the athlete stands at the controller.
        public static readonly Vector3 ShotHandOffset = new Vector3(-0.107f, 0.094f, 0.035f);

        readonly ShotputSpin m_Turn = new ShotputSpin();

        public ShotputController()
            : base(ThrowOutcome.Valid, ThrowOutcome.OutOfSector, ThrowOutcome.EarlyLift, ThrowOutcome.NotLifted)
        {
        }

        protected override PlayerStateEnum StateFor(int number) { return (PlayerStateEnum)number; }
        protected override int NumberOf(PlayerStateEnum state) { return (int)state; }
        protected override EventEnum Event { get { return EventEnum.Shotput; } }
        protected override SpinPerformanceModel PerformanceModel { get { return ShotputPerformanceModel.Instance; } }
        protected override ISpinInput FindInput() { return ShotputLocator.FindInput(); }
        protected override ISpinThrowAudio<PlayerStateEnum> FindAudio() { return ShotputLocator.FindAudio(); }
        protected override ISpinThrowRelay<PlayerStateEnum> FindRelay() { return ShotputLocator.FindRelay(); }
        protected override float LaunchLift { get { return 0.8f; } }
        protected override Vector3 AthleteOffset { get { return Vector3.Zero; } }
        protected override Vector3 HandOffset { get { return ShotHandOffset; } }
        protected override string ImplementPrefab { get { return ContentNames.ShotPrefab; } }
        protected override string LogPrefix { get { return "Shot put: "; } }
        protected override bool ShowsEndingsToTheLastFrame { get { return true; } }

        protected override void ResetTurn()
        {
            m_Turn.Reset();
            SetOutcome(ThrowOutcome.None);
        }

        // One frame of the turn in the input's phase; at its end the outcome decides the state.
        protected override void Turn(float dt)
        {
            SpinInputPhase phase = Input.Phase;
            SpinInputPhase next;
            bool ended;
            Progress = m_Turn.Frame(Progress, phase, Input.FingerAngle, dt, Model, out next, out ended);
            if (next != phase)
                Input.SetPhase(next);
            if (!ended)
                return;
            ThrowOutcome outcome = Outcome;
            PlayerStateEnum after = ShotputSpin.StateAfterSpin(ref outcome);
            SetOutcome(outcome);
            SetState(after);
        }

        protected override ThrowOutcome OutcomeForAngle(float angle)
        {
            return ShotputSpin.OutcomeForAngle(angle);
        }
    }
}
