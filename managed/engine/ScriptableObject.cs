// The base class of script objects that live without a game object.

namespace OrvikEngine
{
    public class ScriptableObject : Object
    {
    }
}
