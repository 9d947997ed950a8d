// The pole vault scene's roles, each found by its tag at every call (a missing object, or a
// component of another type, gives null). Main thread only.
namespace PolevaultEvent
{
    public static class PolevaultLocator
    {
        public static IJumpBar FindBar()
        {
            return Roles.Find<IJumpBar>(HighjumpEvent.HighjumpLocator.BarTag);
        }

        public static IPolevaultController FindController()
        {
            return Roles.Find<IPolevaultController>(DisciplineSceneTags.Controller);
        }

        public static IEventHud FindHud()
        {
            return Roles.Find<IEventHud>(DisciplineSceneTags.Hud);
        }

        public static IEventResults FindEventResults()
        {
            return Roles.Find<IEventResults>(SceneLocator.FlowTag);
        }

        public static IPolevaultPathSet FindPathSet()
        {
            return Roles.Find<IPolevaultPathSet>(DisciplineSceneTags.Trajectory);
        }

        public static IPolevaultAudio FindAudio()
        {
            return Roles.Find<IPolevaultAudio>(SceneLocator.AudioTag);
        }

        // The athlete state machine, which relays the attempt to the peer.
        public static IPolevaultPeer FindPeer()
        {
            return Roles.Find<IPolevaultPeer>(SceneLocator.FlowTag);
        }

        public static PolevaultHeightStepper FindHeightStepper()
        {
            return Roles.Find<PolevaultHeightStepper>(SceneLocator.FlowTag);
        }

        public static PolevaultResultsGui FindResultsGui()
        {
            return Roles.Find<PolevaultResultsGui>(ContentNames.ResultsGuiTag);
        }

        public static PolevaultCamera FindCamera()
        {
            return Roles.Find<PolevaultCamera>(DisciplineSceneTags.Camera);
        }
    }
}
