// The depth textures a camera renders besides its image; the flags combine.
using System;

namespace OrvikEngine
{
    [Flags]
    public enum DepthTextureMode
    {
        None = 0,
        Depth = 1,
        DepthNormals = 2,
    }
}
