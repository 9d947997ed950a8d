// The scene's roles under the getter names the discipline's components use, each found by its
// tag (Roles.Find: looked up at every call; a missing object, or a component of another type,
// gives null). Main thread only.
namespace HundredMetresEvent
{
    public static class HundredMetresLocator
    {
        public static IHundredMetresController FindController()
        {
            return Roles.Find<IHundredMetresController>(DisciplineSceneTags.Controller);
        }

        public static IEventHud FindHud()
        {
            return Roles.Find<IEventHud>(DisciplineSceneTags.Hud);
        }

        public static IHundredMetresInput FindInput()
        {
            return Roles.Find<IHundredMetresInput>(SceneLocator.FlowTag);
        }

        public static IHundredMetresAudio FindAudio()
        {
            return Roles.Find<IHundredMetresAudio>(SceneLocator.AudioTag);
        }

        public static IHundredMetresTrajectory FindTrajectory()
        {
            return Roles.Find<IHundredMetresTrajectory>(DisciplineSceneTags.Trajectory);
        }

        public static HundredMetresAthleteSetup FindAthleteSetup()
        {
            return Roles.Find<HundredMetresAthleteSetup>(DisciplineSceneTags.AthleteSetup);
        }

        public static HundredMetresCamera FindCamera()
        {
            return Roles.Find<HundredMetresCamera>(DisciplineSceneTags.Camera);
        }

        public static HundredMetresResultsGui FindResultsGui()
        {
            return Roles.Find<HundredMetresResultsGui>(ContentNames.ResultsGuiTag);
        }

        public static HundredMetresStateMachine FindStateMachine()
        {
            return Roles.Find<HundredMetresStateMachine>(SceneLocator.FlowTag);
        }
    }
}
