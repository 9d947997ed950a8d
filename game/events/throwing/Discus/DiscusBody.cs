// The discus prefab's body: stops where it touches down and tells so once.
namespace DiscusEvent
{
    public class DiscusBody : ThrownBody
    {
    }
}
