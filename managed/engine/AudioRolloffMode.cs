// How a 3D sound fades with distance: min distance / distance, linearly from min to max distance, or by the custom curve.
namespace OrvikEngine
{
    public enum AudioRolloffMode
    {
        Logarithmic = 0,
        Linear = 1,
        Custom = 2,
    }
}
