// A component that can be enabled and disabled.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public class Behaviour : Component
    {
        // Enabled behaviours of active game objects take part in the updates.
        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
