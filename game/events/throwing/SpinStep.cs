// How far the athlete has turned in the current section of the spin, fed one finger angle a
// frame. A finger that does not move the expected way still turns the athlete at 100 degrees a
// second; movement the other way counts as none. Each step also feeds the section's accumulator
// of the performance model, which rewards a fast, steady turn. Main thread only.
public class SpinStep
{
    // The angle before an attempt's first step.
    public const float Unset = -9000.0f;
    // Degrees a second when the finger does not turn the expected way.
    public const float Creep = 100.0f;
    // Progress a second while the finger has not reached the spin zone, up to the first section.
    public const float WaitingCreep = 0.05f;

    public float LastAngle = Unset;
    // Degrees turned in the current section.
    public float Turned;

    public void Reset()
    {
        LastAngle = Unset;
        Turned = 0.0f;
    }

    // The new progress. Advanced tells that the section's arc is complete (the caller moves the
    // phase on); the turn then starts again at 0, except after the last section, which gives
    // progress 0 and keeps its count.
    public float Advance(SpinSection section, float angle, float frameTime, ScaledValue accumulator, out bool advanced)
    {
        advanced = false;
        if (LastAngle == Unset)
        {
            LastAngle = angle;
            return section.From;
        }
        float d = angle - LastAngle;
        if (d > 180.0f)
            d -= 360.0f;
        if (d < -180.0f)
            d += 360.0f;
        if (section.CounterClockwise)
        {
            if (d > 0.0f)
                d = 0.0f;
            if (d == 0.0f)
                d = -Creep * frameTime;
            Turned -= d;
        }
        else
        {
            if (d < 0.0f)
                d = 0.0f;
            if (d == 0.0f)
                d = Creep * frameTime;
            Turned += d;
        }
        float magnitude = d < 0.0f ? -d : d;
        accumulator.Sum += magnitude * frameTime * 6.0f;
        accumulator.Divisor += 1.0f;
        LastAngle = angle;
        if (Turned >= section.Arc)
        {
            advanced = true;
            if (section.Next == SpinInputPhase.Completed)
                return 0.0f;
            Turned = 0.0f;
            return section.To;
        }
        return section.From + (section.To - section.From) * Turned / section.Arc;
    }

    // The progress while the finger makes its way to the spin zone.
    public static float Waiting(float progress, float frameTime, float firstSectionStart)
    {
        if (progress < firstSectionStart)
            progress += WaitingCreep * frameTime;
        return progress;
    }
}
