// The 100 m controller: the race controller with the discipline's rules, parts and athletes.
// Main thread only.
namespace HundredMetresEvent
{
    public class HundredMetresController : RaceController<PlayerStateEnum>, IHundredMetresController
    {
        public HundredMetresController() : base(RaceRules.HundredMetres)
        {
        }

        protected override void FindDisciplineParts()
        {
            if (EventCamera == null)
                EventCamera = HundredMetresLocator.FindCamera();
            if (Input == null)
                Input = HundredMetresLocator.FindInput();
            if (Audio == null)
                Audio = HundredMetresLocator.FindAudio();
            if (Trajectory == null)
                Trajectory = HundredMetresLocator.FindTrajectory();
            if (StateMachine == null && TwoDevices)
                StateMachine = HundredMetresLocator.FindStateMachine();
        }

        protected override RunningPerformanceModel DisciplineModel()
        {
            return HundredMetresPerformanceModel.Instance;
        }

        protected override IRaceAthletes<PlayerStateEnum> DisciplineAthletes()
        {
            return new LoaderRaceAthletes<HundredMetresAthleteAnimation, PlayerStateEnum>();
        }
    }
}
