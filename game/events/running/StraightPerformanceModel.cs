// The stroke rating of the races on the straight (100 m, hurdles): a slow gain and decay, the
// modifier taken as it stands and four fifths of the rating as speed. Main thread only.
public abstract class StraightPerformanceModel : RunningPerformanceModel
{
    protected override double LogGain { get { return 0.03f; } }
    protected override double DecayPerSecond { get { return 0.12f; } }

    protected override double ModifierTerm()
    {
        return AthleteModifiers.Instance.Factor4;
    }

    public override float SpeedFactor()
    {
        return (float)((double)Rating * AthleteModifiers.Instance.Factor1 * 0.8f);
    }

    // (1 + ((k1 - 1) + (k2 - 1)) / 2) of the two neutral history weights: 1.
    protected override double DecayScale()
    {
        return 1.0 + ((ConstantOne() - 1.0) + (ConstantOneToo() - 1.0)) / 2.0;
    }
}
