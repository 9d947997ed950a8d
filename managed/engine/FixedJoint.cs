// A joint that holds its body fixed relative to the connected body (or the world).
using System.Runtime.CompilerServices;

namespace OrvikEngine
{
    public class FixedJoint : Joint
    {
        public FixedJoint()
        {
        }

    }
}
