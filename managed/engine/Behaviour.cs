// A component that can be enabled and disabled.

namespace OrvikEngine
{
    public class Behaviour : Component
    {
    }
}
