// Loops for the call-cost benchmark of the transform bindings: one position read and write per
// iteration, and the same count of empty internal calls registered each way.
using System.Runtime.CompilerServices;
using OrvikEngine;

namespace OrvikBench
{
    public static class TransformLoops
    {
        public static float PositionGetSet(Transform transform, int count)
        {
            for (int i = 0; i < count; i++)
            {
                Vector3 p = transform.position;
                p.x += 1f;
                transform.position = p;
            }
            return transform.position.x;
        }

        public static int EmptyCalls(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; i++)
                sum += Empty(i);
            return sum;
        }

        public static int EmptyRawCalls(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; i++)
                sum += EmptyRaw(i);
            return sum;
        }

        // Registered with the runtime's ordinary registration, and raw, by the benchmark.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Empty(int value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int EmptyRaw(int value);
    }
}
