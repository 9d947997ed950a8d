// The scene's roles under the getter names the discipline's components use, each found by its
// tag (Roles.Find: looked up at every call; a missing object, or a component of another type,
// gives null). Main thread only.
namespace FourHundredEvent
{
    public static class FourHundredLocator
    {
        public static IFourHundredController FindController()
        {
            return Roles.Find<IFourHundredController>(DisciplineSceneTags.Controller);
        }

        public static IEventHud FindHud()
        {
            return Roles.Find<IEventHud>(DisciplineSceneTags.Hud);
        }

        public static IFourHundredInput FindInput()
        {
            return Roles.Find<IFourHundredInput>(SceneLocator.FlowTag);
        }

        public static IFourHundredAudio FindAudio()
        {
            return Roles.Find<IFourHundredAudio>(SceneLocator.AudioTag);
        }

        public static IFourHundredTrajectory FindTrajectory()
        {
            return Roles.Find<IFourHundredTrajectory>(DisciplineSceneTags.Trajectory);
        }

        public static FourHundredAthleteSetup FindAthleteSetup()
        {
            return Roles.Find<FourHundredAthleteSetup>(DisciplineSceneTags.AthleteSetup);
        }

        public static FourHundredCamera FindCamera()
        {
            return Roles.Find<FourHundredCamera>(DisciplineSceneTags.Camera);
        }

        public static FourHundredResultsGui FindResultsGui()
        {
            return Roles.Find<FourHundredResultsGui>(ContentNames.ResultsGuiTag);
        }

        public static FourHundredStateMachine FindStateMachine()
        {
            return Roles.Find<FourHundredStateMachine>(SceneLocator.FlowTag);
        }
    }
}
