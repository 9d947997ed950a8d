// The engine's frame and fixed-step clocks as scripts read them.
using System;
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class Time
    {
        // The frame's time in seconds since the first level loaded.
        public static extern float time
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Seconds since the current level finished loading.
        public static extern float timeSinceLevelLoad
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Seconds the last frame took, as the time manager scaled it. Scripts read it in every
        // Update, so it is read in place: the engine's time-manager slot, then the field in the
        // manager found there (0 without one), as the engine's own getter does.
        public static float deltaTime
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get
            {
                unsafe
                {
                    if (s_TimeManagerSlot != null)
                    {
                        byte* manager = *(byte**)s_TimeManagerSlot;
                        return manager != null ? *(float*)(manager + s_DeltaTimeOffset) : 0f;
                    }
                }
                return FindDeltaTimeSource();
            }
        }

        static unsafe void* s_TimeManagerSlot;
        static int s_DeltaTimeOffset;

        // Until a time manager exists the engine's getter answers.
        static float FindDeltaTimeSource()
        {
            IntPtr slot;
            int offset;
            if (INTERNAL_GetDeltaTimeSource(out slot, out offset))
            {
                s_DeltaTimeOffset = offset;
                unsafe
                {
                    s_TimeManagerSlot = (void*)slot;
                }
            }
            return INTERNAL_get_deltaTime();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_GetDeltaTimeSource(out IntPtr slot, out int offset);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float INTERNAL_get_deltaTime();

        // The time of the current fixed step.
        public static extern float fixedTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Seconds between fixed steps.
        public static extern float fixedDeltaTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The longest a frame may count for; never below fixedDeltaTime.
        public static extern float maximumDeltaTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // deltaTime smoothed over recent frames.
        public static extern float smoothDeltaTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // How fast game time runs: 1 is real time; 100 or more is refused.
        public static extern float timeScale
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Frames begun since the player started.
        public static extern int frameCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Frames rendered since the player started.
        public static extern int renderedFrameCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Real seconds since the player started, unscaled.
        public static extern float realtimeSinceStartup
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Above 0: game time advances 1/captureFramerate s per frame, whatever the real time.
        public static extern int captureFramerate
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
