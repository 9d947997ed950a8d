// What the rendering fixtures ask of the test runner: its engine log and the device it made.
using System.Runtime.CompilerServices;

namespace OrvikTestSupport
{
    public static class EngineLog
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string Take();
    }

    public static class GraphicsDevice
    {
        // 2 (OpenGL ES 2.0) or 1 (ES 1.1).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int Api();

        // Draws the on-screen cameras once, as a frame does.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RenderCameras();
    }
}
