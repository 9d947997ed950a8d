// A spin throw's overlay: the throws' overlay with the spin throws' seven hint pages, turned by the
// athlete's states and the spin input's phases. Each discipline gives its controller's side, its
// icon and the phase that shows the last page. Main thread only.
using OrvikEngine;

public abstract class SpinThrowResultsGui : ThrowResultsGui
{
    // Captions of pages 0 to 6.
    public static readonly int[] CaptionsByPage = { 0, 0, 2, 3, 4, 4, 6 };
    // The first page's image, from the lower left.
    public static readonly Rect FirstHintRect = UILayout.Entry12;

    public Texture[] HintImages = new Texture[7];
    public Texture[] HintCaptions = new Texture[7];

    protected SpinThrowResultsGui() : base(CaptionsByPage)
    {
    }

    // The phase whose start shows the last page (6).
    protected abstract SpinInputPhase LastPagePhase { get; }

    protected override Texture[] Images { get { return HintImages; } }
    protected override Texture[] Captions { get { return HintCaptions; } }

    // The first page's picture in the lower left, the others centred about mid-height.
    protected override Rect ImageRect(int image, Texture picture)
    {
        return image == 1 ? FirstHintRect : Centred(picture, 384.0f - Height(picture) / 2.0f);
    }

    protected override Rect CaptionRect(int caption, Texture text)
    {
        return Centred(text, 718.0f - Height(text));
    }

    // The discipline's controller and input call these, as HearController subscribed them.
    protected void OnAthleteState(int state)
    {
        if (state == ThrowStates.Ready)
            ShowHint(2);
        else if (state == ThrowStates.Release || state == ThrowStates.Dropped || state == ThrowStates.NoRelease)
            ShowHint(0);
    }

    // Turn1 to Turn3 show pages 3 to 5; the discipline's last page phase shows page 6.
    protected void OnPhaseChanged(SpinInputPhase phase)
    {
        if (phase >= SpinInputPhase.Turn1 && phase <= SpinInputPhase.Turn3)
            ShowHint((int)phase + 2);
        else if (phase == LastPagePhase)
            ShowHint(6);
    }
}
