// The 400 m controller: the race controller with the discipline's rules, parts and athletes.
// Main thread only.
namespace FourHundredEvent
{
    public class FourHundredController : RaceController<PlayerStateEnum>, IFourHundredController
    {
        public FourHundredController() : base(RaceRules.FourHundred)
        {
        }

        protected override void FindDisciplineParts()
        {
            if (EventCamera == null)
                EventCamera = FourHundredLocator.FindCamera();
            if (Input == null)
                Input = FourHundredLocator.FindInput();
            if (Audio == null)
                Audio = FourHundredLocator.FindAudio();
            if (Trajectory == null)
                Trajectory = FourHundredLocator.FindTrajectory();
            if (StateMachine == null && TwoDevices)
                StateMachine = FourHundredLocator.FindStateMachine();
        }

        protected override RunningPerformanceModel DisciplineModel()
        {
            return FourHundredPerformanceModel.Instance;
        }

        protected override IRaceAthletes<PlayerStateEnum> DisciplineAthletes()
        {
            return new LoaderRaceAthletes<FourHundredAthleteAnimation, PlayerStateEnum>();
        }
    }
}
