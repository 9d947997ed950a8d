// The scene's roles under the getter names the discipline's components use, each found by its
// tag (Roles.Find: looked up at every call; a missing object, or a component of another type,
// gives null). Main thread only.
namespace HurdlesEvent
{
    public static class HurdlesLocator
    {
        public static IHurdlesController FindController()
        {
            return Roles.Find<IHurdlesController>(DisciplineSceneTags.Controller);
        }

        public static IEventHud FindHud()
        {
            return Roles.Find<IEventHud>(DisciplineSceneTags.Hud);
        }

        public static IHurdlesInput FindInput()
        {
            return Roles.Find<IHurdlesInput>(SceneLocator.FlowTag);
        }

        public static IHurdlesAudio FindAudio()
        {
            return Roles.Find<IHurdlesAudio>(SceneLocator.AudioTag);
        }

        public static IHurdlesTrajectory FindTrajectory()
        {
            return Roles.Find<IHurdlesTrajectory>(DisciplineSceneTags.Trajectory);
        }

        public static HurdlesAthleteSetup FindAthleteSetup()
        {
            return Roles.Find<HurdlesAthleteSetup>(DisciplineSceneTags.AthleteSetup);
        }

        public static HurdlesCamera FindCamera()
        {
            return Roles.Find<HurdlesCamera>(DisciplineSceneTags.Camera);
        }

        public static HurdlesResultsGui FindResultsGui()
        {
            return Roles.Find<HurdlesResultsGui>(ContentNames.ResultsGuiTag);
        }

        public static HurdlesStateMachine FindStateMachine()
        {
            return Roles.Find<HurdlesStateMachine>(SceneLocator.FlowTag);
        }
    }
}
