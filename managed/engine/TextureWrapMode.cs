// What texture coordinates outside 0..1 sample; the engine keeps it within 0..1.

namespace OrvikEngine
{
    public enum TextureWrapMode
    {
        Repeat = 0,
        Clamp = 1,
    }
}
