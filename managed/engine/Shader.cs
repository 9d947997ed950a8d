// A shader: the passes that draw a material.

namespace OrvikEngine
{
    public sealed class Shader : Object
    {
    }
}
