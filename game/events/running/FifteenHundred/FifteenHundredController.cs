// The 1500 m controller: the race controller with the discipline's rules, parts and athletes.
// Main thread only.
namespace FifteenHundredEvent
{
    public class FifteenHundredController : RaceController<PlayerStateEnum>, IFifteenHundredController
    {
        public FifteenHundredController() : base(RaceRules.FifteenHundred)
        {
        }

        protected override void FindDisciplineParts()
        {
            if (EventCamera == null)
                EventCamera = FifteenHundredLocator.FindCamera();
            if (Input == null)
                Input = FifteenHundredLocator.FindInput();
            if (Audio == null)
                Audio = FifteenHundredLocator.FindAudio();
            if (Trajectory == null)
                Trajectory = FifteenHundredLocator.FindTrajectory();
            if (StateMachine == null && TwoDevices)
                StateMachine = FifteenHundredLocator.FindStateMachine();
        }

        protected override RunningPerformanceModel DisciplineModel()
        {
            return FifteenHundredPerformanceModel.Instance;
        }

        protected override IRaceAthletes<PlayerStateEnum> DisciplineAthletes()
        {
            return new LoaderRaceAthletes<FifteenHundredAthleteAnimation, PlayerStateEnum>();
        }
    }
}
