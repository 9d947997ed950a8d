// Finds the roles of the scene by tag. Nothing is cached: every call looks again; a missing
// object, or a component of another type, gives null. Main thread only.
namespace HurdlesEvent
{
    public static class HurdlesLocator
    {
        static T Find<T>(string tag) where T : class
        {
            return SceneLocator.Scene.FindComponentWithTag(tag, typeof(T)) as T;
        }

        public static IHurdlesController FindController()
        {
            return Find<IHurdlesController>(RunningSceneTags.Controller);
        }

        public static IEventHud FindHud()
        {
            return Find<IEventHud>(RunningSceneTags.Hud);
        }

        public static IHurdlesInput FindInput()
        {
            return Find<IHurdlesInput>(SceneLocator.FlowTag);
        }

        public static IHurdlesAudio FindAudio()
        {
            return Find<IHurdlesAudio>(SceneLocator.AudioTag);
        }

        public static IHurdlesTrajectory FindTrajectory()
        {
            return Find<IHurdlesTrajectory>(RunningSceneTags.Trajectory);
        }

        public static HurdlesAthleteSetup FindAthleteSetup()
        {
            return Find<HurdlesAthleteSetup>(RunningSceneTags.AthleteSetup);
        }
    }
}
