// The shot prefab's body: stops where it touches down and tells so once.
namespace ShotputEvent
{
    public class ShotBody : ThrownBody
    {
    }
}
