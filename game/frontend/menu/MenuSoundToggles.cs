// The options page's sprite controls for the sound: an on/off toggle and a volume bar each for
// the effects and the music, bound to the settings. A toggle selected means that sound is off.
// The bars are dragged with a finger anywhere within 20 pixels of them; the volume stays within
// 0..1 however far into the margin the finger goes. Shown only on the options page. Toolkit
// pixels on the 1024 x 768 reference screen; touches in engine pixels, y up. Main thread only.
using System;
using OrvikEngine;
using Object = OrvikEngine.Object;

public class MenuSoundToggles : MonoBehaviour
{
    public const int ToggleTouchOffset = 10;
    public const float TouchMargin = 20f;
    public static readonly Rect EffectsBarRect = new Rect(330f, 115f, 120f, 40f);
    public static readonly Rect MusicBarRect = new Rect(330f, 185f, 120f, 40f);
    // In touch coordinates (y from the bottom of the 768-high screen), the margin on every side.
    public static readonly Rect EffectsTouchRect = TouchRectOf(EffectsBarRect);
    public static readonly Rect MusicTouchRect = TouchRectOf(MusicBarRect);

    public IMainMenu controller;
    public GUISpriteToggleButton effectsToggle;
    public UIProgressBar effectsBar;
    public UISprite effectsBarFill;
    public GUISpriteToggleButton musicToggle;
    public UIProgressBar musicBar;
    public UISprite musicBarFill;
    public int fingerId;
    public bool dragging;

    UIProgressBar m_DraggedBar;

    public void Start()
    {
        if (controller == null)
            controller = (IMainMenu)FindObjectOfType(typeof(MainMenuController));
        Build(UIRoot.instance);
    }

    static Rect TouchRectOf(Rect bar)
    {
        return new Rect(bar.X - TouchMargin, 768f - bar.Y - bar.Height - TouchMargin, bar.Width + 2f * TouchMargin,
                        bar.Height + 2f * TouchMargin);
    }

    internal void Build(UIRoot root)
    {
        GameSettings settings = GameSettings.Instance;
        GUIEdgeOffsets offsets = new GUIEdgeOffsets(ToggleTouchOffset, ToggleTouchOffset, ToggleTouchOffset, ToggleTouchOffset);

        effectsToggle = new GUISpriteToggleButton(250f, 115f, 40f, 40f, 3, new UVRect(40, 200, 40, 40, root.textureSize),
                                                  new UVRect(100, 200, 40, 40, root.textureSize));
        effectsToggle.action = (toggle, selected) => GameSettings.Instance.SetEffectsEnabled(!selected);
        effectsToggle.highlightedTouchOffsets = offsets;
        root.AddTouchable(effectsToggle);
        effectsToggle.selected = !settings.EffectsEnabled;

        musicToggle = new GUISpriteToggleButton(250f, 185f, 40f, 40f, 3, new UVRect(40, 260, 40, 40, root.textureSize),
                                                new UVRect(100, 260, 40, 40, root.textureSize));
        musicToggle.action = (toggle, selected) => GameSettings.Instance.SetMusicEnabled(!selected);
        musicToggle.highlightedTouchOffsets = offsets;
        root.AddTouchable(musicToggle);
        musicToggle.selected = !settings.MusicEnabled;

        effectsBar = MakeBar(root, EffectsBarRect, settings.EffectsVolume, out effectsBarFill);
        musicBar = MakeBar(root, MusicBarRect, settings.MusicVolume, out musicBarFill);

        if (controller != null)
            controller.MenuOptionSelected += OnOptionSelected;
        SetControlsHidden(false);
        SetControlsHidden(true);
    }

    static UIProgressBar MakeBar(UIRoot root, Rect place, float value, out UISprite fill)
    {
        fill = root.AddSprite(place, new UVRect(40, 40, 160, 40, root.textureSize), 1);
        fill.SetHidden(true);
        UIProgressBar bar = new UIProgressBar(place.X, place.Y, place.Width, place.Height, 3,
                                              new UVRect(240, 40, 160, 40, root.textureSize), fill);
        bar.SetValue(value);
        root.RegisterSprite(bar);
        return bar;
    }

    public void OnDestroy()
    {
        if (controller != null)
            controller.MenuOptionSelected -= OnOptionSelected;
    }

    void OnOptionSelected(MainMenu.MenuOption option)
    {
        SetControlsHidden(option != MainMenu.MenuOption.Options);
    }

    public void SetControlsHidden(bool hide)
    {
        effectsToggle.SetHidden(hide);
        effectsBar.SetHidden(hide);
        effectsBarFill.SetHidden(hide);
        musicToggle.SetHidden(hide);
        musicBar.SetHidden(hide);
        musicBarFill.SetHidden(hide);
    }

    public void Update()
    {
        ITouchSource touches = TouchSource.Current;
        if (dragging)
        {
            DragStep(touches);
            return;
        }
        if (effectsBar == null || effectsBar.hidden)
            return;
        TouchSample[] samples = touches.GetTouches();
        foreach (TouchSample touch in samples)
        {
            UIProgressBar bar = null;
            if (EffectsTouchRect.Contains(new Vector2(touch.X, touch.Y)))
                bar = effectsBar;
            else if (MusicTouchRect.Contains(new Vector2(touch.X, touch.Y)))
                bar = musicBar;
            if (bar == null)
                continue;
            fingerId = touch.FingerId;
            m_DraggedBar = bar;
            dragging = true;
            DragStep(touches);
            return;
        }
    }

    // One frame of a drag: the bar and its volume follow the finger until it lifts.
    void DragStep(ITouchSource touches)
    {
        TouchSample touch;
        if (!FindFinger(touches, out touch))
        {
            dragging = false;
            return;
        }
        Rect place = m_DraggedBar == effectsBar ? EffectsBarRect : MusicBarRect;
        float value = Mathf.Clamp01((touch.X - place.X) / place.Width);
        m_DraggedBar.SetValue(value);
        if (m_DraggedBar == effectsBar)
            GameSettings.Instance.SetEffectsVolume(value);
        else
            GameSettings.Instance.SetMusicVolume(value);
        if (touch.Phase == TouchPhase.Ended || touch.Phase == TouchPhase.Canceled)
            dragging = false;
    }

    bool FindFinger(ITouchSource touches, out TouchSample found)
    {
        foreach (TouchSample touch in touches.GetTouches())
        {
            if (touch.FingerId == fingerId)
            {
                found = touch;
                return true;
            }
        }
        found = new TouchSample();
        return false;
    }
}
