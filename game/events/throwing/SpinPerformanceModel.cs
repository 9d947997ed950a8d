// A spin throw's power: the mean turn of each of the spin's three accumulators (sum over count),
// added up and scaled by the discipline's two factors and the athlete's second modifier. Read once
// an attempt, at the release or the drop. Main thread only.
public class SpinPerformanceModel : ResultHistory
{
    public readonly ScaledValue Accumulator1 = new ScaledValue();
    public readonly ScaledValue Accumulator2 = new ScaledValue();
    public readonly ScaledValue Accumulator3 = new ScaledValue();

    // Applied in this order, in single precision, around the athlete's modifier.
    readonly float m_Scale;
    readonly float m_Factor;

    protected SpinPerformanceModel() : this(100.0f, 0.275f)
    {
    }

    protected SpinPerformanceModel(float scale, float factor)
    {
        m_Scale = scale;
        m_Factor = factor;
        Reset();
    }

    // Every accumulator to sum 0 over 1: power 0.
    public virtual void Reset()
    {
        Accumulator1.Reset();
        Accumulator2.Reset();
        Accumulator3.Reset();
    }

    // The accumulator a section names (1 to 3).
    public ScaledValue AccumulatorFor(int index)
    {
        switch (index)
        {
        case 1:
            return Accumulator1;
        case 2:
            return Accumulator2;
        case 3:
            return Accumulator3;
        }
        throw new System.ArgumentOutOfRangeException("index", index, "A spin has accumulators 1 to 3");
    }

    public float Power
    {
        get
        {
            float means = Accumulator1.Value() + Accumulator2.Value() + Accumulator3.Value();
            return means * m_Scale * (AthleteModifiers.Instance.Factor2 + 1.0f) * m_Factor;
        }
    }
}
