// Finds the roles of the scene by tag. Nothing is cached: every call looks again; a missing
// object, or a component of another type, gives null. Main thread only.
namespace FourHundredEvent
{
    public static class FourHundredLocator
    {
        static T Find<T>(string tag) where T : class
        {
            return SceneLocator.Scene.FindComponentWithTag(tag, typeof(T)) as T;
        }

        public static IFourHundredController FindController()
        {
            return Find<IFourHundredController>(RunningSceneTags.Controller);
        }

        public static IEventHud FindHud()
        {
            return Find<IEventHud>(RunningSceneTags.Hud);
        }

        public static IFourHundredInput FindInput()
        {
            return Find<IFourHundredInput>(SceneLocator.FlowTag);
        }

        public static IFourHundredAudio FindAudio()
        {
            return Find<IFourHundredAudio>(SceneLocator.AudioTag);
        }

        public static IFourHundredTrajectory FindTrajectory()
        {
            return Find<IFourHundredTrajectory>(RunningSceneTags.Trajectory);
        }

        public static FourHundredAthleteSetup FindAthleteSetup()
        {
            return Find<FourHundredAthleteSetup>(RunningSceneTags.AthleteSetup);
        }
    }
}
