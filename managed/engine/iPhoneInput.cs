// The device's input as the phone-specific API gives it: the touches and accelerometer samples of
// the current frame, the device orientation and the last location fix.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public sealed class iPhoneInput
    {
        // The touches of this frame, in finger-ID order.
        public static extern int touchCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Raises "Index out of bounds." outside 0 to touchCount - 1.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern iPhoneTouch GetTouch(int index);

        // A new array on every call; the count is read once.
        public static iPhoneTouch[] GetTouches()
        {
            int count = touchCount;
            iPhoneTouch[] touches = new iPhoneTouch[count];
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

        // The samples of this frame, in arrival order.
        public static extern int accelerationEventCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Raises "Index out of bounds." outside 0 to accelerationEventCount - 1.
        public static iPhoneAccelerationEvent GetAccelerationEvent(int index)
        {
            iPhoneAccelerationEvent value;
            INTERNAL_GetAccelerationEvent(index, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_GetAccelerationEvent(int index, out iPhoneAccelerationEvent value);

        // A new array on every call; the count is read once.
        public static iPhoneAccelerationEvent[] GetAccelerationEvents()
        {
            int count = accelerationEventCount;
            iPhoneAccelerationEvent[] events = new iPhoneAccelerationEvent[count];
            for (int i = 0; i < count; ++i)
                events[i] = GetAccelerationEvent(i);
            return events;
        }

        // The last accelerometer vector, in g.
        public static Vector3 acceleration
        {
            get { Vector3 value; INTERNAL_get_acceleration(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_acceleration(out Vector3 value);

        // The device orientation code; 0 where the platform reports none.
        public static extern int orientation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The last fix, all zero before the first. Check iPhoneSettings.locationServiceStatus
        // first: read while the service is not running, it prints a warning to the console.
        public static extern LocationReading lastLocation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
