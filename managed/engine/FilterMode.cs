// How a texture is sampled between texels; the engine keeps it within 0..2.

namespace OrvikEngine
{
    public enum FilterMode
    {
        Point = 0,
        Bilinear = 1,
        Trilinear = 2,
    }
}
