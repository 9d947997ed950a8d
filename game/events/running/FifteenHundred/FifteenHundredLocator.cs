// The scene's roles under the getter names the discipline's components use, each found by its
// tag (Roles.Find: looked up at every call; a missing object, or a component of another type,
// gives null). Main thread only.
namespace FifteenHundredEvent
{
    public static class FifteenHundredLocator
    {
        public static IFifteenHundredController FindController()
        {
            return Roles.Find<IFifteenHundredController>(DisciplineSceneTags.Controller);
        }

        public static IEventHud FindHud()
        {
            return Roles.Find<IEventHud>(DisciplineSceneTags.Hud);
        }

        public static IFifteenHundredInput FindInput()
        {
            return Roles.Find<IFifteenHundredInput>(SceneLocator.FlowTag);
        }

        public static IFifteenHundredAudio FindAudio()
        {
            return Roles.Find<IFifteenHundredAudio>(SceneLocator.AudioTag);
        }

        public static IFifteenHundredTrajectory FindTrajectory()
        {
            return Roles.Find<IFifteenHundredTrajectory>(DisciplineSceneTags.Trajectory);
        }

        public static FifteenHundredAthleteSetup FindAthleteSetup()
        {
            return Roles.Find<FifteenHundredAthleteSetup>(DisciplineSceneTags.AthleteSetup);
        }

        public static FifteenHundredCamera FindCamera()
        {
            return Roles.Find<FifteenHundredCamera>(DisciplineSceneTags.Camera);
        }

        public static FifteenHundredResultsGui FindResultsGui()
        {
            return Roles.Find<FifteenHundredResultsGui>(ContentNames.ResultsGuiTag);
        }

        public static FifteenHundredStateMachine FindStateMachine()
        {
            return Roles.Find<FifteenHundredStateMachine>(SceneLocator.FlowTag);
        }
    }
}
