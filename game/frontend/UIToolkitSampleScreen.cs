// A screen showing every widget of the sprite toolkit: three buttons, a knob, a horizontal and a
// vertical slider, a toggle and a progress bar, with sprite animations started by the buttons and
// by looping coroutines. A reference for combining the toolkit's operations; the atlas rectangles
// are the sample atlas's. Toolkit pixels on the reference screen. Main thread only.
using System.Collections;
using OrvikEngine;

public class UIToolkitSampleScreen : MonoBehaviour
{
    // The layout is in the pixels of the phone's landscape screen, not the game's 1024 x 768 one.
    public const float LayoutWidth = 480f;
    public const float LayoutHeight = 320f;

    // The widgets, for probes and tests.
    internal GUISpriteButton buttonA;
    internal GUISpriteButton buttonB;
    internal GUISpriteButton buttonC;
    internal GUIKnob knob;
    internal GUISlider horizontalSlider;
    internal GUISlider verticalSlider;
    internal GUISpriteToggleButton toggle;
    internal UIProgressBar progressBar;

    public void Start()
    {
        UIRoot root = UIRoot.instance;
        if (root == null)
        {
            GameLog.Print("UIToolkitSampleScreen: no UI root in the scene");
            return;
        }
        FrameLayout(root);
        Build(root);
        StartCoroutine(Marquee(buttonA));
        StartCoroutine(ProgressLoop(progressBar));
        StartCoroutine(Blink(buttonC));
    }

    // Points the root's camera at the layout's area, so that the sample fills a landscape phone
    // screen instead of the corner that it takes of the game's layout; touches, turned through the
    // same camera, still land on what is drawn under them.
    internal static void FrameLayout(UIRoot root)
    {
        root.screenSize = new Vector2(LayoutWidth, LayoutHeight);
        if (root.uiCamera == null)
            return;
        root.uiCamera.orthographicSize = LayoutHeight / 2f;
        root.uiCamera.transform.position = new Vector3(LayoutWidth / 2f, -LayoutHeight / 2f, -10f);
    }

    static UVRect Atlas(UIRoot root, int x, int y, int width, int height)
    {
        return new UVRect(x, y, width, height, root.textureSize);
    }

    internal void Build(UIRoot root)
    {
        GUIEdgeOffsets wide = new GUIEdgeOffsets(30, 30, 30, 30);
        GUIEdgeOffsets slider = new GUIEdgeOffsets(20, 30, 20, 30);

        buttonA = root.AddButton(new Rect(10f, 10f, 108f, 37f), 3, Atlas(root, 0, 0, 108, 37));
        buttonA.highlightedUVframe = Atlas(root, 0, 37, 108, 37);

        buttonB = root.AddButton(new Rect(10f, 57f, 108f, 37f), 3, Atlas(root, 0, 74, 108, 37));
        buttonB.highlightedUVframe = Atlas(root, 0, 111, 108, 37);
        buttonB.highlightedTouchOffsets = wide;
        buttonB.action = OnPulseButton;
        buttonB.color = new Color(1f, 1f, 1f, 0.5f);

        buttonC = root.AddButton(new Rect(10f, 130f, 108f, 37f), 2, Atlas(root, 0, 148, 108, 37));
        buttonC.highlightedUVframe = Atlas(root, 0, 185, 108, 37);
        buttonC.action = OnSpinButton;

        knob = new GUIKnob(200f, 160f, 72f, 72f, 3, Atlas(root, 109, 0, 72, 72), OnKnobChanged);
        knob.highlightedUVframe = Atlas(root, 190, 0, 72, 72);
        knob.highlightedTouchOffsets = wide;
        root.AddTouchable(knob);
        knob.value = 0.3f;

        UISprite hThumb = root.AddSprite(new Rect(20f, 245f, 30f, 50f), Atlas(root, 120, 130, 30, 50), 1);
        horizontalSlider = new GUISlider(20f, 250f, 200f, 40f, 5, Atlas(root, 120, 80, 200, 40), hThumb, OnSliderChanged);
        root.AddTouchable(horizontalSlider);
        horizontalSlider.highlightedTouchOffsets = slider;
        horizontalSlider.value = 0.2f;

        UISprite vThumb = root.AddSprite(new Rect(412f, 50f, 35f, 10f), Atlas(root, 89, 130, 35, 10), 1);
        verticalSlider = new GUISlider(420f, 50f, 20f, 200f, 3, Atlas(root, 320, 130, 20, 200), vThumb,
                                       GUISlider.Layout.Vertical, OnSliderChanged);
        root.AddTouchable(verticalSlider);
        verticalSlider.highlightedTouchOffsets = slider;
        verticalSlider.continuous = true;
        verticalSlider.value = 0.5f;

        toggle = new GUISpriteToggleButton(270f, 80f, 50f, 50f, 2, Atlas(root, 0, 400, 50, 50), Atlas(root, 0, 194, 50, 50),
                                           Atlas(root, 50, 400, 50, 50));
        toggle.action = OnToggleChanged;
        root.AddTouchable(toggle);
        toggle.selected = true;

        UISprite bar = root.AddSprite(new Rect(251f, 267f, 128f, 8f), Atlas(root, 191, 174, 128, 8), 1);
        progressBar = new UIProgressBar(240f, 250f, 150f, 30f, 3, Atlas(root, 180, 400, 150, 30), bar);
        progressBar.resizeTextureOnChange = true;
        root.RegisterSprite(progressBar);
        progressBar.SetValue(0f);
    }

    public void OnPulseButton(GUISpriteButton button)
    {
        StartCoroutine(PulseScale(button, 0.5f, new Vector3(1.3f, 1.3f, 1f)));
    }

    public void OnSpinButton(GUISpriteButton button)
    {
        StartCoroutine(SpinAndReturn(button, new Vector3(0f, 0f, 359f), 1f));
        StartCoroutine(MoveAndReturn(button, new Vector3(270f, -200f, 1f), 1f));
    }

    public void OnKnobChanged(GUIKnob sender, float value)
    {
    }

    public void OnSliderChanged(GUISlider sender, float value)
    {
    }

    public void OnToggleChanged(GUISpriteToggleButton sender, bool selected)
    {
    }

    internal static IEnumerator Marquee(UISprite sprite)
    {
        while (true)
        {
            Vector3 position = sprite.transform.position;
            if (position.x > LayoutWidth + sprite.width / 2f)
                position.x = -sprite.width / 2f;
            position.x += 2f;
            sprite.transform.position = position;
            sprite.UpdateTransform();
            yield return null;
        }
    }

    // Alternates between cutting and squeezing the bar's image on each pass.
    internal static IEnumerator ProgressLoop(UIProgressBar bar)
    {
        float v = 0f;
        while (true)
        {
            if (v <= 1f)
            {
                v += 0.01f;
            }
            else
            {
                v = 0f;
                bar.resizeTextureOnChange = !bar.resizeTextureOnChange;
            }
            bar.SetValue(v);
            yield return null;
        }
    }

    static IEnumerator Blink(UISprite sprite)
    {
        UIRoot root = UIRoot.instance;
        while (true)
        {
            yield return root.To(sprite, 0.7f, UIAnimationProperty.Alpha, 0.1f, LinearEasing.factory, EaseMode.In).WaitForCompletion();
            yield return root.To(sprite, 0.7f, UIAnimationProperty.Alpha, 1f, LinearEasing.factory, EaseMode.Out).WaitForCompletion();
        }
    }

    static IEnumerator PulseScale(UISprite sprite, float duration, Vector3 target)
    {
        UIRoot root = UIRoot.instance;
        Vector3 start = sprite.transform.localScale;
        yield return root.To(sprite, duration, UIAnimationProperty.Scale, target, SinusoidalEasing.factory, EaseMode.Out).WaitForCompletion();
        root.To(sprite, duration, UIAnimationProperty.Scale, start, CircularEasing.factory, EaseMode.In);
    }

    static IEnumerator MoveAndReturn(UISprite sprite, Vector3 target, float duration)
    {
        UIRoot root = UIRoot.instance;
        Vector3 start = sprite.transform.position;
        yield return root.To(sprite, duration, UIAnimationProperty.Position, target, QuinticEasing.factory, EaseMode.InOut).WaitForCompletion();
        root.To(sprite, duration, UIAnimationProperty.Position, start, QuinticEasing.factory, EaseMode.In);
    }

    static IEnumerator SpinAndReturn(UISprite sprite, Vector3 target, float duration)
    {
        UIRoot root = UIRoot.instance;
        Vector3 start = sprite.transform.eulerAngles;
        yield return root.To(sprite, duration, UIAnimationProperty.Rotation, target, SinusoidalEasing.factory, EaseMode.Out).WaitForCompletion();
        root.To(sprite, duration, UIAnimationProperty.Rotation, start, CircularEasing.factory, EaseMode.In);
    }
}
