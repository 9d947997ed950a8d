// The touch HUD of a jump over a bar: the field events' bar, attempt rows and pause button; the
// label in the top right corner while the bar is set and once the jump is decided; the run-up
// meter during the attempt; and the raise, lower and confirm buttons while the bar is set, on the
// acting device only. Each widget's flag says whether it is meant to be visible, so that showing
// the HUD again after a pause brings back exactly those. Nothing reacts before the widgets are
// built. A discipline gives its speed, its stepper and what its athlete's states show.
// Main thread only.
using Common.InGame;
using OrvikEngine;

public abstract class BarJumpHud : FieldEventHud
{
    public const float MeterScale = 1.4285715f;
    public const float MeterStart = 0.01f;
    public const float MeterY = UILayout.ReferenceHeight - 120.0f;
    public IBarHeightStepper adjuster;
    public UIProgressBar meter;
    public UISprite meterBar;
    public UISprite label;
    public GUISpriteButton raiseButton;
    public GUISpriteButton lowerButton;
    public GUISpriteButton confirmButton;
    public bool labelShown;
    public bool meterShown;
    public bool buttonsShown;
    public float meterScale;

    protected BarJumpHud()
    {
        meterScale = MeterScale;
    }

    // The run speed, from 0.3 to 1.0.
    protected abstract float Rating();
    protected abstract IBarHeightStepper FindStepper();
    // Subscribes to the athlete's states, or unsubscribes.
    protected abstract override void HearController(bool hear);

    // Each frame of the attempt, after the meter.
    protected virtual void OnActionFrame()
    {
    }

    // The label, bar and rows of the attempt's start stay on show until the athlete sets off (the
    // discipline hides them then) instead of going when the attempt begins.
    protected virtual bool ResultUntilSetOff { get { return false; } }

    public override void Start()
    {
        base.Start();
        adjuster = FindStepper();
    }

    public override void BuildWidgets()
    {
        UIRoot root = UIRoot.instance;
        if (root != null)
        {
            Vector2 atlas = root.textureSize;
            float width = root.screenSize.x;
            meterBar = root.AddSprite(new Rect(30f, MeterY, 270f, 70f), new UVRect(22, 29, 270, 70, atlas), 1);
            meter = new UIProgressBar(30f, MeterY, 270f, 70f, 3, new UVRect(22, 120, 270, 70, atlas), meterBar);
            meter.SetValue(0f);
            meter.resizeTextureOnChange = true;
            root.RegisterSprite(meter);
            label = root.AddSprite(new Rect(824f, 40f, 200f, 66f), new UVRect(836, 549, 152, 66, atlas), 1);
            raiseButton = MakeButton(root, new Rect(width - 131f, 200f, 61f, 43f), new UVRect(888, 665, 61, 43, atlas),
                                     OnRaisePressed);
            lowerButton = MakeButton(root, new Rect(width - 131f, 300f, 61f, 43f), new UVRect(887, 769, 61, 43, atlas),
                                     OnLowerPressed);
            confirmButton = MakeButton(root, new Rect(width - 161f, 550f, 131f, 131f),
                                       new UVRect(854, 864, 131, 131, atlas), OnConfirmPressed);
            meterBar.SetHidden(true);
            meter.SetHidden(true);
            label.SetHidden(true);
        }
        base.BuildWidgets();
    }

    static GUISpriteButton MakeButton(UIRoot root, Rect rect, UVRect uv, System.Action<GUISpriteButton> action)
    {
        GUISpriteButton button = root.AddButton(rect, 2, uv);
        button.highlightedUVframe = uv;
        button.action = action;
        button.SetHidden(true);
        return button;
    }

    public override void SetVisible(bool paused)
    {
        if (Built)
        {
            label.SetHidden(paused || !labelShown);
            meterBar.SetHidden(paused || !meterShown);
            meter.SetHidden(paused || !meterShown);
            SetButtonsHidden(paused || !buttonsShown);
        }
        base.SetVisible(paused);
    }

    protected bool Watching()
    {
        return GameSession.Instance.GameMode == GameModeEnum.TwoDevices && Flow != null && !Flow.IsLocalTurn();
    }

    public override void OnUpdate()
    {
        if (!Built || Flow == null || Flow.CurrentState != GameState.InAction)
            return;
        meter.SetValue(MeterValue(Rating()));
        OnActionFrame();
    }

    // The speed runs from 0.3 to 1.0; the meter from empty to full.
    public float MeterValue(float rating)
    {
        return (rating - RunningPerformanceModel.MinRating) * meterScale;
    }

    protected override void OnAttemptState(GameState state)
    {
        if (!Built)
            return;
        switch (state)
        {
        case GameState.AttemptStart:
            ShowLabel(true);
            ShowMeter(false);
            UpdateAttemptMarks();
            ShowBar();
            ShowRows();
            ShowPauseButton();
            break;
        case GameState.InAction:
            meter.SetValue(MeterStart);
            ShowMeter(true);
            if (!ResultUntilSetOff)
                HideResult();
            break;
        case GameState.AttemptOver:
            UpdateAttemptMarks();
            ShowMeter(false);
            break;
        case GameState.EventOver:
            ShowLabel(false);
            HideRows();
            HideBar();
            HidePauseButton();
            break;
        case GameState.Standings:
            ShowBar();
            break;
        }
        ShowButtons(state == GameState.AttemptStart && !Watching());
    }

    public void OnRaisePressed(GUISpriteButton button)
    {
        if (!Watching() && adjuster != null)
        {
            PlayClick();
            adjuster.Adjust(true, 1);
        }
    }

    public void OnLowerPressed(GUISpriteButton button)
    {
        if (!Watching() && adjuster != null)
        {
            PlayClick();
            adjuster.Adjust(false, 1);
        }
    }

    public void OnConfirmPressed(GUISpriteButton button)
    {
        if (!Watching() && adjuster != null)
        {
            PlayClick();
            adjuster.Confirm();
        }
    }

    protected void HideResult()
    {
        ShowLabel(false);
        HideBar();
        HideRows();
    }

    protected void ShowLabel(bool shown)
    {
        labelShown = shown;
        label.SetHidden(!shown || Paused);
    }

    void ShowMeter(bool shown)
    {
        meterShown = shown;
        meterBar.SetHidden(!shown || Paused);
        meter.SetHidden(!shown || Paused);
    }

    void ShowButtons(bool shown)
    {
        buttonsShown = shown;
        SetButtonsHidden(!shown || Paused);
    }

    void SetButtonsHidden(bool hidden)
    {
        raiseButton.SetHidden(hidden);
        lowerButton.SetHidden(hidden);
        confirmButton.SetHidden(hidden);
    }
}
