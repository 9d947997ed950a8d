// The base class of script behaviours.

namespace OrvikEngine
{
    public class MonoBehaviour : Behaviour
    {
    }
}
