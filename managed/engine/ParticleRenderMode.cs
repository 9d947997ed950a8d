// How a particle renderer turns each particle into a quad; the engine's values, unchanged.

namespace OrvikEngine
{
    public enum ParticleRenderMode
    {
        Billboard = 0,
        StretchedForward = 1,
        SortedBillboard = 2,
        Stretch = 3,
        HorizontalBillboard = 4,
        VerticalBillboard = 5,
    }
}
