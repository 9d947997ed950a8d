// A running discipline's touch HUD: the speed meter during the run, the hint and start pictures
// of the start and the label in the top right corner, shown and hidden by the game state and the
// athlete state. Each widget's flag says whether it is meant to be visible, so that showing the
// HUD again after a pause brings back exactly those; the athlete-state handler and the start
// flash show their widgets even while the HUD is hidden. Nothing reacts before the widgets are
// built. A discipline names its traits, controller and performance model. Main thread only.
using System;
using System.Collections;
using Common.InGame;
using OrvikEngine;

public abstract class RunningHud<TState> : RunningEventHud where TState : struct
{
    public const float MeterScale = 1.4285715f;
    public const float MeterStart = 0.01f;
    // In the 1024 x 768 layout: the meter's top is 120 above the bottom edge.
    public const float MeterY = UILayout.ReferenceHeight - 120.0f;

    public IRunningController<TState> controller;
    public RunningPerformanceModel performance;
    public UISprite label;
    public UISprite startPicture;
    public UISprite hintPicture;
    public UIProgressBar meter;
    public UISprite meterBar;
    public bool labelShown, startPictureShown, hintPictureShown, meterShown;
    public float meterScale;

    protected RunningHud()
    {
        meterScale = MeterScale;
    }

    protected abstract RunningTraits Traits { get; }
    protected abstract IRunningController<TState> FindController();
    protected abstract RunningPerformanceModel FindPerformance();

    public override void Start()
    {
        base.Start();
        controller = FindController();
        performance = FindPerformance();
        if (Flow != null)
            Flow.GameStateChanged += OnRunningGameStateChanged;
        if (controller != null)
            controller.PlayerStateChanged += OnPlayerStateChanged;
        else
            GameLog.Print("HUD: the scene has no controller of " + Traits.Name);
    }

    public override void BuildWidgets()
    {
        UIRoot root = UIRoot.instance;
        if (root != null)
        {
            Vector2 atlas = root.textureSize;
            meterBar = root.AddSprite(new Rect(30f, MeterY, 270f, 70f), new UVRect(22, 29, 270, 70, atlas), 1);
            meter = new UIProgressBar(30f, MeterY, 270f, 70f, 3, new UVRect(22, 120, 270, 70, atlas), meterBar);
            meter.resizeTextureOnChange = true;
            meter.SetValue(0f);
            root.RegisterSprite(meter);
            label = root.AddSprite(ClockPlateRect, new UVRect(836, 37, 152, 66, atlas), 1);
            // The help panels teach the gestures; the hint is the set signal. The start picture,
            // built later, is drawn over it where both show.
            hintPicture = root.AddSprite(new Rect(10f, 250f, 267f, 246f), new UVRect(35, 760, 267, 246, atlas), 1);
            startPicture = root.AddSprite(new Rect(10f, 250f, 267f, 246f), new UVRect(347, 760, 267, 246, atlas), 1);
            HideAll();
        }
        base.BuildWidgets();
    }

    void HideAll()
    {
        meterBar.SetHidden(true);
        meter.SetHidden(true);
        label.SetHidden(true);
        hintPicture.SetHidden(true);
        startPicture.SetHidden(true);
    }

    public override void SetVisible(bool paused)
    {
        if (Built)
        {
            if (paused)
            {
                HideAll();
            }
            else
            {
                hintPicture.SetHidden(!hintPictureShown);
                startPicture.SetHidden(!startPictureShown);
                label.SetHidden(!labelShown);
                meterBar.SetHidden(!meterShown);
                meter.SetHidden(!meterShown);
            }
        }
        base.SetVisible(paused);
    }

    public override void OnUpdate()
    {
        if (!Built || Flow == null || Flow.CurrentState != GameState.InAction || performance == null)
            return;
        meter.SetValue(MeterValue(performance.Rating));
    }

    // The rating runs from 0.3 to 1.0; the meter from empty to full.
    public float MeterValue(float rating)
    {
        return (rating - RunningPerformanceModel.MinRating) * meterScale;
    }

    public void OnRunningGameStateChanged(GameState state)
    {
        if (!Built)
            return;
        switch (state)
        {
        case GameState.InAction:
            meter.SetValue(MeterStart);
            ShowLabel(false);
            ShowMeter(true);
            HideBar();
            break;
        case GameState.AttemptStart:
            ShowMeter(false);
            ShowBar();
            ShowPauseButton();
            break;
        case GameState.AttemptOver:
            if (Traits.Laps)
            {
                ShowMeter(false);
                break;
            }
            ShowBar();
            ShowPauseButton();
            ShowMeter(false);
            ShowLabel(false);
            break;
        case GameState.EventOver:
            ShowMeter(false);
            ShowLabel(false);
            HideBar();
            HidePauseButton();
            break;
        case GameState.Standings:
            ShowBar();
            break;
        }
    }

    public void OnPlayerStateChanged(TState athleteState)
    {
        if (!Built)
            return;
        switch (Convert.ToInt32(athleteState))
        {
        case 1:
            ShowHint(true);
            break;
        case 2:
            ShowStart(true);
            ShowLabel(true);
            break;
        case 3:
            GameClock.Current.StartRoutine(this, FlashStartPicture());
            ShowHint(false);
            ShowLabel(true);
            break;
        }
    }

    public IEnumerator FlashStartPicture()
    {
        ShowStart(true);
        yield return GameClock.Current.WaitSeconds(Traits.StartFlashSeconds);
        ShowStart(false);
    }

    void ShowLabel(bool shown)
    {
        labelShown = shown;
        label.SetHidden(!shown);
    }

    void ShowHint(bool shown)
    {
        hintPictureShown = shown;
        hintPicture.SetHidden(!shown);
    }

    void ShowStart(bool shown)
    {
        startPictureShown = shown;
        startPicture.SetHidden(!shown);
    }

    void ShowMeter(bool shown)
    {
        meterShown = shown;
        meterBar.SetHidden(!shown);
        meter.SetHidden(!shown);
    }
}
