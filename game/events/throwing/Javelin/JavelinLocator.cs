// The javelin scene's roles, each found by its tag at every call (Roles.Find: a missing object,
// or a component of another type, gives null). The input, the overlay and the state machine
// share the flow's tag. Main thread only.
namespace JavelinEvent
{
    public static class JavelinLocator
    {
        public static IJavelinController Controller()
        {
            return Roles.Find<IJavelinController>(DisciplineSceneTags.Controller);
        }

        public static IEventHud StartNotifier()
        {
            return Roles.Find<IEventHud>(DisciplineSceneTags.Hud);
        }

        public static IJavelinInput Input()
        {
            return Roles.Find<IJavelinInput>(SceneLocator.FlowTag);
        }

        public static JavelinCamera Camera()
        {
            return Roles.Find<JavelinCamera>(DisciplineSceneTags.Camera);
        }

        public static JavelinResultsGui ResultsGui()
        {
            return Roles.Find<JavelinResultsGui>(SceneLocator.FlowTag);
        }

        public static IJavelinAudio Audio()
        {
            return Roles.Find<IJavelinAudio>(SceneLocator.AudioTag);
        }

        public static JavelinStateMachine StateMachine()
        {
            return Roles.Find<JavelinStateMachine>(SceneLocator.FlowTag);
        }
    }
}
