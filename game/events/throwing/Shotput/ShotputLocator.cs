// The shot put scene's roles, each found by its tag at every call (Roles.Find: a missing object,
// or a component of another type, gives null). Main thread only.
namespace ShotputEvent
{
    public static class ShotputLocator
    {
        public static IShotputController FindController()
        {
            return Roles.Find<IShotputController>(DisciplineSceneTags.Controller);
        }

        public static IEventHud FindHud()
        {
            return Roles.Find<IEventHud>(DisciplineSceneTags.Hud);
        }

        public static IShotputAudio FindAudio()
        {
            return Roles.Find<IShotputAudio>(SceneLocator.AudioTag);
        }

        public static IShotputRelay FindRelay()
        {
            return Roles.Find<IShotputRelay>(SceneLocator.FlowTag);
        }

        public static IShotputInput FindInput()
        {
            return Roles.Find<IShotputInput>(SceneLocator.FlowTag);
        }
    }
}
