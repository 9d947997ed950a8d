// The results of a jump over a bar: the bar's height is the current target, and a failed height
// is shown in brackets. The discipline finds its bar. Main thread only.
public abstract class BarJumpScoring<TModel> : JumpingScoring<TModel> where TModel : ResultHistory
{
    public const string FailedHeightFormat = "({0:0.00}) ";

    public IJumpBar bar;

    protected abstract IJumpBar FindBar();

    protected override string FailedFormat { get { return FailedHeightFormat; } }

    public override void Start()
    {
        bar = FindBar();
        base.Start();
    }

    protected override float CurrentValue()
    {
        return bar != null ? bar.Height : 0.0f;
    }
}
