// A ratio some performance models keep: a sum over a divisor. Main thread only.
public class ScaledValue
{
    public float Sum;
    public float Divisor;

    public void Reset()
    {
        Sum = 0.0f;
        Divisor = 1.0f;
    }

    public float Value()
    {
        return Sum / Divisor;
    }
}
