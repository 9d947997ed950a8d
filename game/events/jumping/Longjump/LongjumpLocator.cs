// The long jump scene's roles, each found by its tag at every call (Roles.Find: a missing object,
// or a component of another type, gives null). Main thread only.
namespace LongjumpEvent
{
    public static class LongjumpLocator
    {
        public static ILongjumpController FindController()
        {
            return Roles.Find<ILongjumpController>(DisciplineSceneTags.Controller);
        }

        public static IEventHud FindHud()
        {
            return Roles.Find<IEventHud>(DisciplineSceneTags.Hud);
        }

        public static ILongjumpInput FindInput()
        {
            return Roles.Find<ILongjumpInput>(SceneLocator.FlowTag);
        }

        public static LongjumpCamera FindCamera()
        {
            return Roles.Find<LongjumpCamera>(DisciplineSceneTags.Camera);
        }

        public static LongjumpResultsGui FindResultsGui()
        {
            return Roles.Find<LongjumpResultsGui>(ContentNames.ResultsGuiTag);
        }

        public static ILongjumpAudio FindAudio()
        {
            return Roles.Find<ILongjumpAudio>(SceneLocator.AudioTag);
        }

        // The path set, under the trajectory tag the other disciplines' trajectories use.
        public static ILongjumpPathSet FindPathSet()
        {
            return Roles.Find<ILongjumpPathSet>(DisciplineSceneTags.Trajectory);
        }

        // The athlete state machine, which relays the attempt to the peer.
        public static ILongjumpPeer FindStateMachine()
        {
            return Roles.Find<ILongjumpPeer>(SceneLocator.FlowTag);
        }
    }
}
