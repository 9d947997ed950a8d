// Loops of the per-frame script service calls for the service benchmarks: each iteration reads
// one value through one internal call, and the results are summed so that nothing is left out.
using OrvikEngine;

namespace OrvikBench
{
    public static class ServiceLoops
    {
        public static float ReadDeltaTime(int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; i++)
                sum += Time.deltaTime;
            return sum;
        }

        public static float ReadKey(int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; i++)
                sum += Input.GetKeyByCode(KeyCode.Mouse0) ? 1f : 0f;
            return sum;
        }

        public static float ReadRandomValue(int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; i++)
                sum += Random.value;
            return sum;
        }
    }
}
