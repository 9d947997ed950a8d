// The widgets every discipline's touch HUD shares: the top bar, the pause button, the pause
// screen's resume button and settings toggles, and the best-result marker. They are shown and
// hidden by the flow's state and by pause; the bar and the pause button slide in and out, one step
// a frame, in routines started and stopped by name so that a new slide replaces a running one.
// The discipline HUD builds its own sprites, then calls BuildWidgets, which raises HudReady; it
// must not drive the widgets before that. Main thread only.
using System;
using System.Collections;
using Common.InGame;
using OrvikEngine;

public class EventHudBase : GameBehaviour, IEventHud
{
    public const string AtlasSizeLine = "HUD: atlas size ";
    public const string ScreenWidthLine = "HUD: screen width ";
    public const string BarSlideLine = "HUD: bar slides from ";
    public const string NoRootLine = "HUD: the scene has no UI root; the widgets are not built";
    public const string PauseButtonSlideRoutine = "PauseButtonSlide";
    public const string BarSlideRoutine = "BarSlide";

    // Slide speed in toolkit units per second, and the transforms' y at either end.
    public const float SlideSpeed = 60f;
    public const float PauseButtonHiddenY = 42f;
    public const float PauseButtonShownY = 1f;
    public const float BarShownY = 0f;

    public IGameFlow Flow;
    public IEventAudio Audio;
    public UISprite Bar;
    public GUISpriteButton PauseButton;
    public GUISpriteButton ResumeButton;
    public GUISpriteToggleButton EffectsToggle;
    public GUISpriteToggleButton MusicToggle;
    public GUISpriteToggleButton InstructionsToggle;
    public UISprite BestMarker;

    public event Action HudReady;

    public UVRect BarUV;
    public int BarHeight;
    public bool PauseButtonShown;
    public bool MarkerShown;
    public bool BarShown;

    bool m_Built;
    bool m_BarShownUnpaused;
    bool m_BuildTried;

    public EventHudBase()
    {
        BarHeight = 62;
    }

    public bool Built
    {
        get { return m_Built; }
        set { m_Built = value; }
    }

    public bool BarShownUnpaused
    {
        get { return m_BarShownUnpaused; }
        set { m_BarShownUnpaused = value; }
    }

    // The flow is found here; the widgets are built later, once the flow has subscribed to
    // HudReady.
    public virtual void Start()
    {
        Flow = SceneLocator.FindGameFlow();
        Audio = SceneLocator.FindEventAudio();
        PausedChanged += SetVisible;
        if (Flow != null)
            Flow.GameStateChanged += OnGameStateChanged;
        else
            GameLog.Print("HUD: the scene has no game flow");
    }

    // After every behaviour's Start of the first frame, so the flow has subscribed to HudReady and
    // the UI root exists. Tried once: a failed build is not repeated every frame.
    public void LateUpdate()
    {
        if (m_BuildTried)
            return;
        m_BuildTried = true;
        if (!m_Built)
            BuildWidgets();
    }

    public virtual void BuildWidgets()
    {
        UIRoot root = UIRoot.instance;
        if (root == null)
        {
            GameLog.Print(NoRootLine);
            return;
        }
        Vector2 atlas = root.textureSize;
        GameLog.Print(AtlasSizeLine + atlas.x + " x " + atlas.y);
        // The toolkit's screen is in pixels of the reference screen.
        int screenWidth = (int)root.screenSize.x;
        GameLog.Print(ScreenWidthLine + screenWidth);

        BarUV = new UVRect(0, 446, screenWidth, BarHeight, atlas);
        Bar = root.AddSprite(new Rect(0f, -BarHeight, 1026f, BarHeight), BarUV, 10);

        BestMarker = root.AddSprite(new Rect(250f, 58f, 340f, 72f), new UVRect(836, 549, 152, 66, atlas), 2);
        BestMarker.transform.localRotation = Quaternion.Euler(0f, 180f, 0f);
        BestMarker.SetHidden(true);

        ResumeButton = root.AddButton(new Rect(456f, 626f, 116f, 116f), 2, new UVRect(180, 299, 130, 130, atlas));
        ResumeButton.highlightedUVframe = new UVRect(31, 299, 130, 130, atlas);
        ResumeButton.action = OnFlowButtonPressed;
        ResumeButton.SetHidden(true);

        // Starts above the top edge and slides in.
        PauseButton = root.AddButton(new Rect(0f, -42f, 54f, 42f), 2, new UVRect(432, 114, 54, 42, atlas));
        PauseButton.highlightedUVframe = new UVRect(333, 114, 54, 42, atlas);
        PauseButton.action = OnPauseButtonPressed;

        GameSettings settings = GameSettings.Instance;
        EffectsToggle = MakeToggle(root, 30f, new UVRect(547, 567, 130, 130, atlas), new UVRect(377, 567, 130, 130, atlas),
                                   settings.EffectsEnabled, OnEffectsToggled);
        MusicToggle = MakeToggle(root, 172f, new UVRect(207, 567, 130, 130, atlas), new UVRect(37, 567, 130, 130, atlas),
                                 settings.MusicEnabled, OnMusicToggled);
        InstructionsToggle = MakeToggle(root, 314f, new UVRect(331, 299, 130, 130, atlas),
                                        new UVRect(481, 299, 130, 130, atlas), settings.ShowInstructions, OnOptionToggled);

        m_Built = true;
        Action handler = HudReady;
        if (handler != null)
            handler();
    }

    // Selected shows the setting off.
    static GUISpriteToggleButton MakeToggle(UIRoot root, float x, UVRect first, UVRect second, bool setting,
                                            Action<GUISpriteToggleButton, bool> callback)
    {
        GUISpriteToggleButton toggle = new GUISpriteToggleButton(x, 15f, 130f, 130f, 2, first, second);
        root.AddTouchable(toggle);
        toggle.selected = !setting;
        toggle.action = callback;
        toggle.SetHidden(true);
        return toggle;
    }

    public void OnGameStateChanged(GameState state)
    {
        // The widgets do not exist before the build.
        if (BestMarker == null)
            return;
        EventEnum gameEvent = GameSession.Instance.CurrentEvent;
        if ((state == GameState.AttemptStart || state == GameState.GetReady) && SaveGame.GetBestResult(gameEvent) != 0f &&
            gameEvent != EventEnum.Javelin)
        {
            BestMarker.SetHidden(false);
            MarkerShown = true;
        }
        else
        {
            BestMarker.SetHidden(true);
            MarkerShown = false;
        }
    }

    // The handler of the component's own PausedChanged: the flag is already set.
    public virtual void SetVisible(bool paused)
    {
        if (!m_Built)
            return;
        if (paused)
        {
            HideBar();
            HidePauseButton();
            EffectsToggle.SetHidden(false);
            MusicToggle.SetHidden(false);
            InstructionsToggle.SetHidden(false);
            ResumeButton.SetHidden(false);
            BestMarker.SetHidden(true);
            return;
        }
        EffectsToggle.SetHidden(true);
        MusicToggle.SetHidden(true);
        InstructionsToggle.SetHidden(true);
        ResumeButton.SetHidden(true);
        if (MarkerShown)
            BestMarker.SetHidden(false);
        if (Flow == null)
            return;
        GameState state = Flow.CurrentState;
        if (state == GameState.InAction || state == GameState.GetReady || state == GameState.AttemptStart ||
            state == GameState.AttemptOver)
        {
            if (m_BarShownUnpaused)
                ShowBar();
            else
                HideBar();
            ShowPauseButton();
        }
    }

    public void ShowPauseButton()
    {
        StopSlide(PauseButtonSlideRoutine);
        PauseButtonShown = true;
        StartSlide(PauseButtonSlideRoutine);
    }

    public void HidePauseButton()
    {
        StopSlide(PauseButtonSlideRoutine);
        PauseButtonShown = false;
        StartSlide(PauseButtonSlideRoutine);
    }

    // While paused the bar's unpaused direction is kept, so it comes back as it was.
    public void ShowBar()
    {
        StopSlide(BarSlideRoutine);
        if (!Paused)
            m_BarShownUnpaused = true;
        BarShown = true;
        StartSlide(BarSlideRoutine);
    }

    public void HideBar()
    {
        StopSlide(BarSlideRoutine);
        if (!Paused)
            m_BarShownUnpaused = false;
        BarShown = false;
        StartSlide(BarSlideRoutine);
    }

    public void OnFlowButtonPressed(GUISpriteButton button)
    {
        Flow.SetPaused(false);
        PlayClick();
    }

    public void OnPauseButtonPressed(GUISpriteButton button)
    {
        Flow.SetPaused(true);
        PlayClick();
    }

    public void OnEffectsToggled(GUISpriteToggleButton button, bool selected)
    {
        GameSettings.Instance.SetEffectsEnabled(!selected);
        PlayClick();
    }

    public void OnMusicToggled(GUISpriteToggleButton button, bool selected)
    {
        GameSettings.Instance.SetMusicEnabled(!selected);
        PlayClick();
    }

    public void OnOptionToggled(GUISpriteToggleButton button, bool selected)
    {
        GameSettings.Instance.ShowInstructions = !selected;
        PlayClick();
    }

    protected void PlayClick()
    {
        if (Audio != null)
            Audio.PlayEffect();
    }

    public IEnumerator PauseButtonSlide()
    {
        return Slide(new UISprite[] { PauseButton }, PauseButtonShown, PauseButtonHiddenY, PauseButtonShownY);
    }

    public IEnumerator BarSlide()
    {
        GameLog.Print(BarSlideLine + Bar.transform.position);
        return Slide(new UISprite[] { Bar }, BarShown, BarHeight, BarShownY);
    }

    // Moves the sprites together towards one end, judged by the first sprite's y (upwards), and
    // places them exactly at the end when a step would reach or pass it. The direction is read
    // once, when the slide begins.
    protected IEnumerator Slide(UISprite[] sprites, bool towardsShown, float hiddenY, float shownY)
    {
        while (true)
        {
            float y = sprites[0].transform.position.y;
            float d = SlideSpeed * FrameTime();
            bool arrived = towardsShown ? shownY >= y - d : y + d >= hiddenY;
            for (int i = 0; i < sprites.Length; ++i)
            {
                Vector3 p = sprites[i].transform.position;
                if (arrived)
                    p.y = towardsShown ? shownY : hiddenY;
                else
                    p.y += towardsShown ? -d : d;
                sprites[i].transform.position = p;
                sprites[i].UpdateTransform();
            }
            if (arrived)
                yield break;
            yield return new WaitForEndOfFrame();
        }
    }

    // The engine's coroutines by name; tests step the routines themselves.
    protected internal virtual void StartSlide(string routine)
    {
        StartCoroutine(routine);
    }

    protected internal virtual void StopSlide(string routine)
    {
        StopCoroutine(routine);
    }

    protected internal virtual float FrameTime()
    {
        return Time.deltaTime;
    }
}
