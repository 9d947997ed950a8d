// The global sound settings: the speaker mode asked for and the one the driver has, and the
// output sample rate.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class AudioSettings
    {
        // The output driver's own speaker mode.
        public static extern AudioSpeakerMode driverCaps
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The requested mode; a new one restarts the sound system.
        public static extern AudioSpeakerMode speakerMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern int outputSampleRate
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
