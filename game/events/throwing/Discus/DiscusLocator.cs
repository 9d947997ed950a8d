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

        public static IDiscusInput FindInput()
        {
            return Roles.Find<IDiscusInput>(SceneLocator.FlowTag);
        }
    }
}
