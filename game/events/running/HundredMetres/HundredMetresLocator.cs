// Finds the roles of the scene by tag. Nothing is cached: every call looks again; a missing
// object, or a component of another type, gives null. Main thread only.
namespace HundredMetresEvent
{
    public static class HundredMetresLocator
    {
        static T Find<T>(string tag) where T : class
        {
            return SceneLocator.Scene.FindComponentWithTag(tag, typeof(T)) as T;
        }

        public static IHundredMetresController FindController()
        {
            return Find<IHundredMetresController>(RunningSceneTags.Controller);
        }

        public static IEventHud FindHud()
        {
            return Find<IEventHud>(RunningSceneTags.Hud);
        }

        public static IHundredMetresInput FindInput()
        {
            return Find<IHundredMetresInput>(SceneLocator.FlowTag);
        }

        public static IHundredMetresAudio FindAudio()
        {
            return Find<IHundredMetresAudio>(SceneLocator.AudioTag);
        }

        public static IHundredMetresTrajectory FindTrajectory()
        {
            return Find<IHundredMetresTrajectory>(RunningSceneTags.Trajectory);
        }

        public static HundredMetresAthleteSetup FindAthleteSetup()
        {
            return Find<HundredMetresAthleteSetup>(RunningSceneTags.AthleteSetup);
        }
    }
}
