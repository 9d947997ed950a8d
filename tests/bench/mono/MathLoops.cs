// Loops of the managed math operations for the math benchmarks: each iteration runs four
// operations, and each result feeds the next so that nothing is left out.
using OrvikEngine;

namespace OrvikBench
{
    public static class MathLoops
    {
        // Add, scale, cross, normalize.
        public static float Vector3Operations(int count)
        {
            Vector3 a = new Vector3(1f, 2f, 3f);
            Vector3 b = new Vector3(0.5f, -1f, 2f);
            for (int i = 0; i < count; i++)
            {
                Vector3 sum = a + b;
                Vector3 scaled = sum * 0.5f;
                Vector3 cross = Vector3.Cross(scaled, b);
                cross.NormalizeInPlace();
                a = cross + b;
            }
            return a.x;
        }

        // Product, rotating a vector, Euler and Slerp (the last two are internal calls).
        public static float QuaternionOperations(int count)
        {
            Quaternion q = new Quaternion(0.1f, 0.2f, 0.3f, 0.927362f);
            Quaternion step = new Quaternion(0f, 0.0087265f, 0f, 0.999962f);
            Vector3 v = new Vector3(0f, 0f, 1f);
            // The Euler angles sweep, so that the values never settle (settling ends in denormals).
            float angle = 0f;
            for (int i = 0; i < count; i++)
            {
                Quaternion product = q * step;
                v = product * v;
                Quaternion euler = Quaternion.Euler(angle, 2f * angle, 30f);
                q = Quaternion.Slerp(product, euler, 0.5f);
                angle = angle < 360f ? angle + 0.25f : 0f;
            }
            return q.w + v.x;
        }
    }
}
