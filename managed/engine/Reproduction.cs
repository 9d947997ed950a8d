// Development-build tools; this player raises for each of them.
using System.Runtime.CompilerServices;

namespace OrvikEngineInternal
{
    public sealed class Reproduction
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CaptureScreenshot();
    }
}
