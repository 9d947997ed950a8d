// The high jump scene's roles, each found by its tag at every call (Roles.Find: a missing object,
// or a component of another type, gives null). Main thread only.
namespace HighjumpEvent
{
    public static class HighjumpLocator
    {
        // The tag of the crossbar's bar, also the pole vault's.
        public const string BarTag = "Bar";

        public static IHighjumpInput FindInput()
        {
            return Roles.Find<IHighjumpInput>(SceneLocator.FlowTag);
        }

        public static IHighjumpController FindController()
        {
            return Roles.Find<IHighjumpController>(DisciplineSceneTags.Controller);
        }

        public static IJumpBar FindBar()
        {
            return Roles.Find<IJumpBar>(BarTag);
        }

        public static IEventHud FindHud()
        {
            return Roles.Find<IEventHud>(DisciplineSceneTags.Hud);
        }

        public static IEventResults FindEventResults()
        {
            return Roles.Find<IEventResults>(SceneLocator.FlowTag);
        }

        public static IHighjumpTrajectory FindTrajectory()
        {
            return Roles.Find<IHighjumpTrajectory>(DisciplineSceneTags.Trajectory);
        }

        public static IHighjumpAudio FindAudio()
        {
            return Roles.Find<IHighjumpAudio>(SceneLocator.AudioTag);
        }

        // The athlete state machine, which relays the attempt to the peer.
        public static IHighjumpPeer FindPeer()
        {
            return Roles.Find<IHighjumpPeer>(SceneLocator.FlowTag);
        }

        public static HighjumpCamera FindCamera()
        {
            return Roles.Find<HighjumpCamera>(DisciplineSceneTags.Camera);
        }

        public static HighjumpResultsGui FindResultsGui()
        {
            return Roles.Find<HighjumpResultsGui>(ContentNames.ResultsGuiTag);
        }

        public static HighjumpBarAdjuster FindBarAdjuster()
        {
            return Roles.Find<HighjumpBarAdjuster>(SceneLocator.FlowTag);
        }
    }
}
