// An engine component of a game object.

namespace OrvikEngine
{
    public class Component : Object
    {
    }
}
