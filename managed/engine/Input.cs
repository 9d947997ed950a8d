// The player's input as scripts read it: keys and mouse buttons by code or name, the configured
// axes and buttons, typed text, touches, accelerometer samples and the device orientation.
// Key codes run from 1 to 529; 0 reads false, anything else raises "Invalid KeyCode enum.".
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class Input
    {
        // Held, or pressed this frame.
        public static bool GetKeyByName(string name) { return GetKeyString(name); }

        public static bool GetKeyByCode(KeyCode key) { return GetKeyInt((int)key); }

        public static bool GetKeyDownByName(string name) { return GetKeyDownString(name); }

        public static bool GetKeyDownByCode(KeyCode key) { return GetKeyDownInt((int)key); }

        public static bool GetKeyUpByName(string name) { return GetKeyUpString(name); }

        public static bool GetKeyUpByCode(KeyCode key) { return GetKeyUpInt((int)key); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetKeyInt(int key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetKeyString(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetKeyDownInt(int key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetKeyDownString(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetKeyUpInt(int key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetKeyUpString(string name);

        public static extern bool anyKey
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern bool anyKeyDown
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Button 0 is the first finger on this platform.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool GetMouseButton(int button);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool GetMouseButtonDown(int button);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool GetMouseButtonUp(int button);

        // Pixels; z is 0.
        public static Vector3 mousePosition
        {
            get { Vector3 value; INTERNAL_get_mousePosition(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_mousePosition(out Vector3 value);

        // The configured axes and buttons by name; an unknown name gives 0 or false.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float GetAxis(string axisName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float GetAxisRaw(string axisName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool GetButton(string buttonName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool GetButtonDown(string buttonName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool GetButtonUp(string buttonName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ResetInputAxes();

        // Text typed this frame.
        public static extern string inputString
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string[] GetJoystickNames();

        // The touches of this frame, in finger-ID order.
        public static extern int touchCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Touch GetTouch(int index);

        // A new array on every call.
        public static Touch[] GetTouches()
        {
            int count = touchCount;
            Touch[] touches = new Touch[count];
            for (int i = 0; i < count; ++i)
                touches[i] = GetTouch(i);
            return touches;
        }

        public static extern bool multiTouchEnabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The last accelerometer vector, in g.
        public static Vector3 acceleration
        {
            get { Vector3 value; INTERNAL_get_acceleration(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_acceleration(out Vector3 value);

        // The samples of this frame, in arrival order.
        public static extern int accelerationEventCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static AccelerationEvent GetAccelerationEvent(int index)
        {
            AccelerationEvent value;
            INTERNAL_GetAccelerationEvent(index, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_GetAccelerationEvent(int index, out AccelerationEvent value);

        // A new array on every call.
        public static AccelerationEvent[] GetAccelerationEvents()
        {
            int count = accelerationEventCount;
            AccelerationEvent[] events = new AccelerationEvent[count];
            for (int i = 0; i < count; ++i)
                events[i] = GetAccelerationEvent(i);
            return events;
        }

        // The device orientation code; 0 where the platform reports none.
        public static extern int deviceOrientation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Positional devices: none on this platform, so all zero.
        public static Vector3 GetPosition(int deviceID)
        {
            Vector3 value;
            INTERNAL_GetPosition(deviceID, out value);
            return value;
        }

        public static Quaternion GetRotation(int deviceID)
        {
            Quaternion value;
            INTERNAL_GetRotation(deviceID, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_GetPosition(int deviceID, out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_GetRotation(int deviceID, out Quaternion value);
    }
}
