// What the rendering fixtures ask of the test runner: its engine log, the device it made, the
// screen-read permission and the current pass.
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

        // False as after a downloaded picture without cross-domain permission went into a texture.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetScreenReadAllowed(bool allowed);

        // Forgets the pass that Material.SetPass applied last, as before the first.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ForgetCurrentPass();
        // Draws the on-screen cameras once, as a frame does.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RenderCameras();
        // One pixel of the active target as 0xRRGGBBAA.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int ReadPixel(int x, int y);
        // The fog mode the next pass draws with.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int FogMode();
        // 0..3: the device viewport's x, y, width, height.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int Viewport(int index);
    }
}
