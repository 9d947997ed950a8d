// The base class of script behaviours. The engine makes their instances and calls their Awake,
// Start, Update and message methods.
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public class MonoBehaviour : Behaviour
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern MonoBehaviour();

        // Whether the behaviour's GUI pass lays out its controls automatically.
        public extern bool useGUILayout
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
