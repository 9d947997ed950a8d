// The base of every discipline's performance model: short histories of gesture values and
// their means. The derived model fills the samples, sums the accumulator and does its periodic
// work in Tick. Main thread only.
using System.Collections.Generic;

public class ResultHistory
{
    const int kMaxIntervals = 5;
    // The reference screen's height.
    const float kReferenceHeight = 768.0f;

    public List<float> Samples1 = new List<float>();
    public List<float> Samples2 = new List<float>();
    // The last committed accumulator values, oldest first.
    public List<float> Intervals = new List<float>();
    public float Weight1 = 1.0f;
    public float Weight2 = 1.0f;

    public float Mean1 { get; set; }
    // Mean1 over the reference screen's height.
    public float Mean1Normalised { get; set; }
    public float Mean2 { get; set; }
    public float DerivedValue { get; set; }
    public float IntervalMean { get; set; }
    public float Accumulator { get; set; }

    public virtual void Tick()
    {
    }

    // Commits the accumulator to the intervals and clears it. The factor has no effect.
    public float AddValue(float factor)
    {
        float value = Accumulator;
        Accumulator = 0.0f;
        Intervals.Add(value);
        if (Intervals.Count > kMaxIntervals)
            Intervals.RemoveAt(0);
        return value;
    }

    // An empty list leaves its mean as it was.
    public void ComputeMeans()
    {
        if (Samples1.Count > 0)
        {
            Mean1 = Mean(Samples1);
            Mean1Normalised = Mean1 / kReferenceHeight;
        }
        if (Samples2.Count > 0)
            Mean2 = Mean(Samples2);
        if (Intervals.Count > 0)
            IntervalMean = Mean(Intervals);
    }

    public float ConstantOne()
    {
        return 1.0f;
    }

    public float ConstantOneToo()
    {
        return 1.0f;
    }

    static float Mean(List<float> values)
    {
        float sum = 0.0f;
        foreach (float value in values)
            sum += value;
        return sum / values.Count;
    }
}
