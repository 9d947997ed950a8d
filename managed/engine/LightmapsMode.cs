// How the level's lightmaps are used; kept by the engine as a number.

namespace OrvikEngine
{
    public enum LightmapsMode
    {
        Single = 0,
        Dual = 1,
        Directional = 2,
    }
}
