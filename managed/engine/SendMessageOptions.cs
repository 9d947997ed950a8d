// Passed with a message; the engine does not use it.
namespace OrvikEngine
{
    public enum SendMessageOptions
    {
        RequireReceiver = 0,
        DontRequireReceiver = 1,
    }
}
