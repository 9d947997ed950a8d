// A sound asset: its length and format, and whether it can play yet (a download may still run).
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public class AudioClip : Object
    {
        // Seconds; 0 without a sound.
        public extern float length
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern int samples
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern int channels
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern int frequency
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // False while a streamed download has not finished.
        public extern bool isReadyToPlay
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
