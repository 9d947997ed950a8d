// The discus scene's roles, each found by its tag at every call (Roles.Find: a missing object,
// or a component of another type, gives null). Main thread only.
namespace DiscusEvent
{
    public static class DiscusLocator
    {
        public static IDiscusController FindController()
        {
            return Roles.Find<IDiscusController>(DisciplineSceneTags.Controller);
        }

        public static IEventHud FindHud()
        {
            return Roles.Find<IEventHud>(DisciplineSceneTags.Hud);
        }

        public static IDiscusAudio FindAudio()
        {
            return Roles.Find<IDiscusAudio>(SceneLocator.AudioTag);
        }

        public static DiscusCamera FindCamera()
        {
            return Roles.Find<DiscusCamera>(DisciplineSceneTags.Camera);
        }

        public static DiscusResultsGui FindResultsGui()
        {
            return Roles.Find<DiscusResultsGui>(SceneLocator.FlowTag);
        }

        public static DiscusStateMachine FindStateMachine()
        {
            return Roles.Find<DiscusStateMachine>(SceneLocator.FlowTag);
        }

        public static IDiscusInput FindInput()
        {
            return Roles.Find<IDiscusInput>(SceneLocator.FlowTag);
        }
    }
}
