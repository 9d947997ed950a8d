// What a camera clears before it draws.

namespace OrvikEngine
{
    public enum CameraClearFlags
    {
        // Depth, then the skybox; the colour too where there is no skybox.
        Skybox = 1,
        SolidColor = 2,
        Depth = 3,
        Nothing = 4,
    }
}
