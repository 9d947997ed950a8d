// A texture that cameras render into.

namespace OrvikEngine
{
    public sealed class RenderTexture : Texture
    {
    }
}
