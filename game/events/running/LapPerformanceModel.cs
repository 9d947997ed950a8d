// The stroke rating of the races around the track (400 m, 1500 m): a faster gain and decay, the
// modifier averaged with the two history weights and the whole rating as speed. Main thread only.
public abstract class LapPerformanceModel : RunningPerformanceModel
{
    protected override double LogGain { get { return 0.04f; } }
    protected override double DecayPerSecond { get { return 0.2f; } }

    protected override double ModifierTerm()
    {
        return (AthleteModifiers.Instance.Factor4 + (double)ConstantOne() + ConstantOneToo()) * 0.33f;
    }

    public override float SpeedFactor()
    {
        return (float)((double)Rating * AthleteModifiers.Instance.Factor1);
    }
}
