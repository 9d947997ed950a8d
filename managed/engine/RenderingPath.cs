// How a camera renders its scene; the engine keeps stored values within -1..2.

namespace OrvikEngine
{
    public enum RenderingPath
    {
        UsePlayerSettings = -1,
        VertexLit = 0,
        Forward = 1,
        DeferredLighting = 2,
    }
}
