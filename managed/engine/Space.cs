// The coordinate space of Translate and Rotate.
namespace OrvikEngine
{
    public enum Space
    {
        World = 0,
        Self = 1,
    }
}
