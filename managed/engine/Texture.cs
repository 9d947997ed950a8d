// The base class of textures.

namespace OrvikEngine
{
    public class Texture : Object
    {
    }
}
