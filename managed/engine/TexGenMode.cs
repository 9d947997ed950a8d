// How a texture stage makes its texture coordinates, as the engine's texture environments take
// it (Shader.SetGlobalTexGenMode).
namespace OrvikEngine
{
    public enum TexGenMode
    {
        None = 0,
        SphereMap = 1,
        Object = 2,
        EyeLinear = 3,
        CubeReflect = 4,
        CubeNormal = 5,
    }
}
