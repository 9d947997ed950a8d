// Finds the roles of the scene by tag. Nothing is cached: every call looks again; a missing
// object, or a component of another type, gives null. Main thread only.
namespace FifteenHundredEvent
{
    public static class FifteenHundredLocator
    {
        static T Find<T>(string tag) where T : class
        {
            return SceneLocator.Scene.FindComponentWithTag(tag, typeof(T)) as T;
        }

        public static IFifteenHundredController FindController()
        {
            return Find<IFifteenHundredController>(RunningSceneTags.Controller);
        }

        public static IEventHud FindHud()
        {
            return Find<IEventHud>(RunningSceneTags.Hud);
        }

        public static IFifteenHundredInput FindInput()
        {
            return Find<IFifteenHundredInput>(SceneLocator.FlowTag);
        }

        public static IFifteenHundredAudio FindAudio()
        {
            return Find<IFifteenHundredAudio>(SceneLocator.AudioTag);
        }

        public static IFifteenHundredTrajectory FindTrajectory()
        {
            return Find<IFifteenHundredTrajectory>(RunningSceneTags.Trajectory);
        }

        public static FifteenHundredAthleteSetup FindAthleteSetup()
        {
            return Find<FifteenHundredAthleteSetup>(RunningSceneTags.AthleteSetup);
        }
    }
}
