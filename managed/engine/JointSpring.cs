// A spring of a joint or a wheel's suspension: the engine's record, field for field.
using System.Runtime.InteropServices;

namespace OrvikEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct JointSpring
    {
        public float spring;
        public float damper;
        // Degrees for the hinge.
        public float targetPosition;
    }
}
