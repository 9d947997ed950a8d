// Device utilities: a short vibration and full-screen movies. A movie pauses the player until it
// ends; a second request while one plays is ignored. Control modes: 0 full controls, 1 a minimal
// bar, 2 none (a touch cancels), 3 none. Scaling modes 0 to 3: none, aspect fit, aspect fill, fill.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public static class iPhoneUtils
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Vibrate();

        // A file of the data folder's "Raw" folder, or with a leading "/" of the folder holding
        // the data folder.
        public static void PlayMovie(string path, Color bgColor, int controlMode, int scalingMode)
        {
            INTERNAL_CALL_PlayMovie(path, ref bgColor, controlMode, scalingMode);
        }

        public static void PlayMovie(string path, Color bgColor, int controlMode)
        {
            INTERNAL_CALL_PlayMovie(path, ref bgColor, controlMode, 1);
        }

        public static void PlayMovie(string path, Color bgColor)
        {
            INTERNAL_CALL_PlayMovie(path, ref bgColor, 0, 1);
        }

        public static void PlayMovieURL(string url, Color bgColor, int controlMode, int scalingMode)
        {
            INTERNAL_CALL_PlayMovieURL(url, ref bgColor, controlMode, scalingMode);
        }

        public static void PlayMovieURL(string url, Color bgColor, int controlMode)
        {
            INTERNAL_CALL_PlayMovieURL(url, ref bgColor, controlMode, 1);
        }

        public static void PlayMovieURL(string url, Color bgColor)
        {
            INTERNAL_CALL_PlayMovieURL(url, ref bgColor, 0, 1);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_PlayMovie(string path, ref Color bgColor, int controlMode,
                                                           int scalingMode);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_PlayMovieURL(string url, ref Color bgColor, int controlMode,
                                                              int scalingMode);
    }
}
